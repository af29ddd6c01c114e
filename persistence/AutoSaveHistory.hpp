#pragma once

#include "platform/Result.hpp"

#include <cstddef>
#include <ctime>
#include <string>

/// The automatic saves of the program's sessions: besides "auto.txt", which the newest replaces,
/// each session keeps its own in the folder "autosaves", named by the session's start in local
/// time ("auto-2026-12-18-033512.txt"), so that a new session never overwrites an earlier one's.
/// The last `sessionsKept` sessions' files stay; older ones go.
class AutoSaveHistory {
public:
    /// The folder, beside "auto.txt", and how many sessions' saves it keeps.
    static constexpr const char* folderName = "autosaves/";
    static constexpr std::size_t sessionsKept = 10;

    /// The history of a session started at `sessionStart`, whose "auto.txt" is `autoSave`.
    AutoSaveHistory(std::string autoSave, std::time_t sessionStart);

    /// Before the session's first save replaces it: an "auto.txt" that no session's file holds
    /// (one written before the history began) moves into the history, named by the time it was
    /// written. The line that says where (empty when there was nothing to keep), or why it could
    /// not move; later calls do nothing.
    Result<std::string> keepEarlier();

    /// After a save of "auto.txt": it becomes this session's file as well (the same file under a
    /// second name, or a copy where the file system has no such names), and sessions beyond the
    /// newest `sessionsKept` go. On failure, the line that says why; "auto.txt" stays.
    Result<> record();

    /// The file of a session started at `start`, or written at `start`, in the history folder.
    static std::string nameOf(std::time_t start);

    /// The history folder beside `autoSave`.
    static std::string folderOf(const std::string& autoSave);

    /// This session's file, once `record` has named it; empty before.
    const std::string& sessionFile() const { return ownFile; }

private:
    void forgetOldSessions() const;

    std::string autoSave;
    std::string folder;
    std::time_t sessionStart;
    bool keptEarlier = false;
    std::string ownFile;
};
