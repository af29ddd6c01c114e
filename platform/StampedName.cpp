/*
 * Formats a local time into a file name and, for a fresh one, tries numbered variants against the
 * disk until one is free. No file is created.
 */
#include "platform/StampedName.hpp"

#include <filesystem>
#include <system_error>

std::string StampedName::of(const std::string& what, std::time_t when, const std::string& ending)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y-%m-%d-%H%M%S", &local);
    return what + stamp + ending;
}

std::string StampedName::fresh(const std::string& folder, const std::string& what, std::time_t when,
                               const std::string& ending)
{
    const std::string first = folder + of(what, when, ending);
    const std::string stem = first.substr(0, first.size() - ending.size());
    std::string candidate = first;
    // With an error code, `exists` gives false on failure instead of throwing, so an unreadable
    // folder ends the loop.
    std::error_code ignored;
    for (int number = 2; std::filesystem::exists(candidate, ignored); ++number)
        candidate = stem + "-" + std::to_string(number) + ending;
    return candidate;
}
