#pragma once

#include <string_view>
#include <vector>

/// Comma-separated text: the lab's lists of option values and the fields of its summary rows.
class CommaList {
public:
    /// The pieces between the commas, empty ones included; text without a comma is one piece.
    /// The pieces point into `text`.
    static std::vector<std::string_view> items(std::string_view text);
};
