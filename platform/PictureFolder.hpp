#pragma once

#include <string>

/// Where the program puts the pictures and videos a user asks for: "Pictures/Vivarium" in the
/// user's home folder, or "pictures" in the program's folder for a user without a home.
class PictureFolder {
public:
    /// The folder, with a trailing "/"; `appDir` is the program's folder, with a trailing "/".
    static std::string path(const std::string& appDir);
};
