#pragma once

#include <string>
#include <string_view>

/// Text from outside (an argument, a word of a file) as a one-line message shows it.
class ShownText {
public:
    /// `text` with its control bytes as "?", so that a message stays one line.
    static std::string printable(std::string_view text);
    /// `text` printable, in single quotes: "'x'".
    static std::string quoted(std::string_view text);
};
