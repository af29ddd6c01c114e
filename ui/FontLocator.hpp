#pragma once

#include <string>
#include <vector>

/// Where the status text's font is looked for: beside the executable first, then in the
/// system's font folders.
class FontLocator {
public:
    /// The files to try, in order, for a program in `appDir` (ending with "/").
    static std::vector<std::string> candidates(const std::string& appDir);
    /// The first of the candidates that is a file; empty when none is.
    static std::string firstFound(const std::string& appDir);
};
