/*
 * Checks the history of automatic saves: "auto.txt" holds the newest save, and the "autosaves"
 * folder keeps the last save of each recent session under the time that session started. Sessions
 * are played by AutoSaveHistory objects given a made-up start time, so nothing waits for the
 * clock. A save runs in a fixed order: keepEarlier moves away a file the history does not have
 * yet, AtomicFile replaces "auto.txt", and record puts it into the history. The tests then compare
 * the folder's names and contents with what is expected.
 */
#include "persistence/AutoSaveHistory.hpp"

#include "persistence/AtomicFile.hpp"
#include "support/AppTesting.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <utime.h>

namespace {

namespace fs = std::filesystem;

/// 2027-01-15 08:00:00 UTC.
constexpr std::time_t morning = 1800000000;

/// A program's folder, read in UTC so the names' times are known, and the sessions that save in it.
class AutoSaveHistoryTest : public testing::Test {
protected:
    // The zone is copied into a string before it is changed, since setenv may invalidate the
    // pointer that getenv returned.
    void SetUp() override
    {
        if (const char* zone = std::getenv("TZ"))
            savedZone = zone;
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }

    // Tells a TZ that was not set from one that was, and removes the variable in the first case,
    // so later tests see the environment as it was.
    void TearDown() override
    {
        if (savedZone)
            ::setenv("TZ", savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // The names are appended directly, so this relies on dir() ending with a slash.
    std::string autoSave() const { return folder.dir() + "auto.txt"; }
    std::string history() const { return folder.dir() + "autosaves/"; }

    /// A session's automatic save, as the program makes it: "auto.txt" replaced whole, then kept.
    void save(AutoSaveHistory& session, const std::string& contents)
    {
        // Comes before the write, which would otherwise replace an earlier session's file before
        // it could be moved. A failed assertion leaves only this helper, not the test that called
        // it.
        ASSERT_TRUE(session.keepEarlier().ok());
        ASSERT_TRUE(AtomicFile::write(autoSave(), contents).ok());
        const Result<> recorded = session.record();
        ASSERT_TRUE(recorded.ok()) << recorded.error();
    }

    /// The history folder's files and what each holds.
    std::vector<std::pair<std::string, std::string>> kept() const
    {
        // The folder name is cut off by its length: "autosaves/" has 10 characters. The order is
        // that of entries(), and the expected lists below are written in order of name.
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& [name, contents] : folder.entries())
            if (name.rfind("autosaves/", 0) == 0)
                files.emplace_back(name.substr(10), contents);
        return files;
    }

    TempFolder folder;
    std::optional<std::string> savedZone;
};

}

TEST_F(AutoSaveHistoryTest, EachSessionKeepsItsLastSaveUnderItsStartAndNoneOverwritesAnother)
{
    AutoSaveHistory first(autoSave(), morning);
    save(first, "first, generation 50\n");
    save(first, "first, generation 100\n");
    AutoSaveHistory second(autoSave(), morning + 3600);
    save(second, "second, generation 50\n");
    // One day and 61 seconds after the first session, hence 08:01:01 on the 16th in the expected
    // name. Each session that saves twice must still have a single file, holding its later save.
    AutoSaveHistory third(autoSave(), morning + 86400 + 61);
    save(third, "third, generation 50\n");
    save(third, "third, generation 100\n");

    const std::vector<std::pair<std::string, std::string>> expected{
        {"auto-2027-01-15-080000.txt", "first, generation 100\n"},
        {"auto-2027-01-15-090000.txt", "second, generation 50\n"},
        {"auto-2027-01-16-080101.txt", "third, generation 100\n"},
    };
    EXPECT_EQ(kept(), expected);
    EXPECT_EQ(TempFolder::contentsOf(autoSave()), "third, generation 100\n") << "the newest is still auto.txt";
    EXPECT_EQ(third.sessionFile(), history() + "auto-2027-01-16-080101.txt");
}

TEST_F(AutoSaveHistoryTest, TwoSessionsOfOneSecondKeepTwoFiles)
{
    AutoSaveHistory first(autoSave(), morning);
    save(first, "one\n");
    AutoSaveHistory second(autoSave(), morning);
    save(second, "two\n");
    save(second, "two, later\n");
    // The second session takes the suffix "-2" and keeps it for its later save. Its file is listed
    // first because '-' sorts before '.'.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"auto-2027-01-15-080000-2.txt", "two, later\n"},
        {"auto-2027-01-15-080000.txt", "one\n"},
    };
    EXPECT_EQ(kept(), expected);
}

TEST_F(AutoSaveHistoryTest, AnAutoSaveFromBeforeTheHistoryMovesInUnderTheTimeItWasWritten)
{
    std::ofstream(autoSave()) << "the long run\n";
    // Sets the file's time to ten minutes before the session starts. The expected name ends in
    // 075000, so it must come from the time of writing and not from the session's 08:00:00.
    const utimbuf written{morning - 600, morning - 600};
    ASSERT_EQ(::utime(autoSave().c_str(), &written), 0);

    AutoSaveHistory session(autoSave(), morning);
    const Result<std::string> moved = session.keepEarlier();
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_EQ(moved.value(), "The previous session's automatic save is kept as '" + history() +
                                 "auto-2027-01-15-075000.txt'.");
    EXPECT_FALSE(fs::exists(autoSave()));
    // An empty text means there was nothing to move. A second move would take away the session's
    // own save.
    EXPECT_EQ(session.keepEarlier().value(), "") << "only the session's first save moves it";

    ASSERT_TRUE(AtomicFile::write(autoSave(), "this session\n").ok());
    ASSERT_TRUE(session.record().ok());
    const std::vector<std::pair<std::string, std::string>> expected{
        {"auto-2027-01-15-075000.txt", "the long run\n"},
        {"auto-2027-01-15-080000.txt", "this session\n"},
    };
    EXPECT_EQ(kept(), expected);

    // The next session finds this one's auto.txt in the history already: nothing moves or is said.
    AutoSaveHistory next(autoSave(), morning + 60);
    EXPECT_EQ(next.keepEarlier().value(), "");
    EXPECT_TRUE(fs::exists(autoSave()));
}

TEST_F(AutoSaveHistoryTest, OnlyTheNewestSessionsStayAndTheUsersOwnFilesAreLeftAlone)
{
    fs::create_directories(history());
    std::ofstream(history() + "my-notes.txt") << "mine\n";
    // Twelve sessions an hour apart, from 08:00 to 19:00. With sessions 0 and 1 gone, the oldest
    // left is session 2 at 10:00, and the user's file adds one to the count. It comes last because
    // "my-notes" sorts after "auto-".
    for (std::time_t hour = 0; hour < 12; ++hour) {
        AutoSaveHistory session(autoSave(), morning + hour * 3600);
        save(session, "session " + std::to_string(hour) + "\n");
    }
    const std::vector<std::pair<std::string, std::string>> files = kept();
    ASSERT_EQ(files.size(), AutoSaveHistory::sessionsKept + 1);
    EXPECT_EQ(files.front(), std::make_pair(std::string("auto-2027-01-15-100000.txt"), std::string("session 2\n")))
        << "the two oldest sessions went";
    EXPECT_EQ(files[files.size() - 2].second, "session 11\n");
    EXPECT_EQ(files.back(), std::make_pair(std::string("my-notes.txt"), std::string("mine\n")));
}

TEST_F(AutoSaveHistoryTest, AHistoryThatCannotBeWrittenSaysWhyAndAutoTxtStays)
{
    // A plain file of that name keeps the folder from being created, so record has to fail.
    std::ofstream(folder.dir() + "autosaves") << "a file where the folder would be\n";
    AutoSaveHistory session(autoSave(), morning);
    ASSERT_TRUE(AtomicFile::write(autoSave(), "this session\n").ok());
    const Result<> recorded = session.record();
    ASSERT_FALSE(recorded.ok());
    // Searching backwards from position 0 can only match at the start, so this compares the
    // beginning of the message and leaves the reason after the colon open.
    EXPECT_EQ(recorded.error().rfind("Could not keep this session's automatic save as '" + history() +
                                         "auto-2027-01-15-080000.txt': ",
                                     0),
              0u)
        << recorded.error();
    EXPECT_EQ(TempFolder::contentsOf(autoSave()), "this session\n");
}
