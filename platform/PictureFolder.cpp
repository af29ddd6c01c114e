/*
 * Builds the path as text from HOME, or from `appDir` when HOME is unset or empty; creates no
 * folder.
 */
#include "platform/PictureFolder.hpp"

#include <cstdlib>

std::string PictureFolder::path(const std::string& appDir)
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return appDir + "pictures/";
    std::string folder = home;
    if (folder.back() != '/')
        folder += '/';
    return folder + "Pictures/Vivarium/";
}
