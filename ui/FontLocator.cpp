/*
 * Lists the places where one font file may lie, the program's own copy before the system's, and
 * finds the first that exists.
 */
#include "ui/FontLocator.hpp"

#include <filesystem>

namespace {
constexpr const char* bundledFont = "fonts/DejaVuSans.ttf";
constexpr const char* systemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
}

std::vector<std::string> FontLocator::candidates(const std::string& appDir)
{
    std::vector<std::string> files{appDir + bundledFont};
    files.insert(files.end(), std::begin(systemFonts), std::end(systemFonts));
    return files;
}

std::string FontLocator::firstFound(const std::string& appDir)
{
    for (const std::string& file : candidates(appDir)) {
        // With an error code the check does not throw; a path that cannot be examined is passed
        // over.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored))
            return file;
    }
    return {};
}
