#include "persistence/AutoSaveHistory.hpp"

#include "platform/StampedName.hpp"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
/// The history's own files: "auto-" and a local time, with a number after a second session of
/// the same second; other files in the folder are the user's and stay.
const std::regex sessionFileName(R"(auto-\d{4}-\d{2}-\d{2}-\d{6}(-\d+)?\.txt)");

/// Whether `path` is the same file as one of the history's.
bool inHistory(const std::string& folder, const std::string& path)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        std::error_code ignored;
        if (std::regex_match(entry->path().filename().string(), sessionFileName) &&
            fs::equivalent(entry->path(), path, ignored))
            return true;
    }
    return false;
}

/// When the file at `path` was last written, by the system's clock.
std::time_t writtenAt(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mtime : std::time(nullptr);
}
}

AutoSaveHistory::AutoSaveHistory(std::string autoSave, std::time_t sessionStart)
    : autoSave(std::move(autoSave))
    , folder(folderOf(this->autoSave))
    , sessionStart(sessionStart)
{
}

std::string AutoSaveHistory::folderOf(const std::string& autoSave)
{
    const fs::path beside = fs::path(autoSave).parent_path();
    return (beside.empty() ? std::string() : beside.string() + "/") + folderName;
}

std::string AutoSaveHistory::nameOf(std::time_t start)
{
    return StampedName::of("auto", start, ".txt");
}

Result<std::string> AutoSaveHistory::keepEarlier()
{
    if (keptEarlier)
        return std::string();
    keptEarlier = true;
    std::error_code error;
    if (!fs::is_regular_file(autoSave, error) || inHistory(folder, autoSave))
        return std::string();
    fs::create_directories(folder, error);
    const std::string kept = StampedName::fresh(folder, "auto", writtenAt(autoSave), ".txt");
    if (!error)
        fs::rename(autoSave, kept, error);
    if (error)
        return Result<std::string>::failure("Could not keep the previous session's automatic save as '" + kept +
                                            "': " + error.message());
    return "The previous session's automatic save is kept as '" + kept + "'.";
}

Result<> AutoSaveHistory::record()
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (ownFile.empty())
        ownFile = StampedName::fresh(folder, "auto", sessionStart, ".txt");
    // The new name comes whole or not at all: made beside, then renamed over the last one.
    const std::string incoming = ownFile + ".new";
    if (!error) {
        fs::remove(incoming, error);
        fs::create_hard_link(autoSave, incoming, error);
        if (error)
            fs::copy_file(autoSave, incoming, fs::copy_options::overwrite_existing, error);
    }
    if (!error)
        fs::rename(incoming, ownFile, error);
    if (error) {
        std::error_code ignored;
        fs::remove(incoming, ignored);
        return Result<>::failure("Could not keep this session's automatic save as '" + ownFile +
                                 "': " + error.message());
    }
    forgetOldSessions();
    return {};
}

void AutoSaveHistory::forgetOldSessions() const
{
    std::vector<fs::path> sessions;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        if (std::regex_match(entry->path().filename().string(), sessionFileName))
            sessions.push_back(entry->path());
    }
    if (sessions.size() <= sessionsKept)
        return;
    // The names are local times, so they sort as the sessions started.
    std::sort(sessions.begin(), sessions.end());
    for (std::size_t i = 0; i + sessionsKept < sessions.size(); ++i) {
        std::error_code ignored;
        if (sessions[i] != fs::path(ownFile))
            fs::remove(sessions[i], ignored);
    }
}
