#include "ui/FontLocator.hpp"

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
