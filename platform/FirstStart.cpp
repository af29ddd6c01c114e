/*
 * Picks the mark's folder from the environment, then looks for the mark and leaves it in one call,
 * so asking is also what uses up the first start.
 */
#include "platform/FirstStart.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string FirstStart::markFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A variable set to an empty text counts as unset.
    if (config && *config)
        return std::string(config) + "/vivarium";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/vivarium";
    return {};
}

bool FirstStart::claim(const std::string& folder)
{
    if (folder.empty())
        return false;
    const std::filesystem::path mark = std::filesystem::path(folder) / markName;
    std::error_code ignored;
    if (std::filesystem::exists(mark, ignored))
        return false;
    std::filesystem::create_directories(folder, ignored);
    std::ofstream(mark) << "Vivarium has started here before: its first-start hint is not shown again.\n";
    return true;
}
