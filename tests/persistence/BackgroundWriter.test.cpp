#include "persistence/BackgroundWriter.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the jobs and their reports did, and on which threads.
struct Log {
    std::mutex lock;
    std::vector<std::string> events;
    std::vector<std::thread::id> jobThreads;
    std::vector<std::thread::id> reportThreads;

    void add(const std::string& event)
    {
        const std::lock_guard<std::mutex> held(lock);
        events.push_back(event);
    }
};

/// A job named `name` that notes itself on `log` and reports on it.
BackgroundWriter::Job noted(Log& log, const std::string& name)
{
    return [&log, name]() {
        log.add("job " + name);
        {
            const std::lock_guard<std::mutex> held(log.lock);
            log.jobThreads.push_back(std::this_thread::get_id());
        }
        return BackgroundWriter::Report([&log, name]() {
            log.add("report " + name);
            log.reportThreads.push_back(std::this_thread::get_id());
        });
    };
}

} // namespace

TEST(BackgroundWriter, RunsTheJobsInTurnOffTheCallingThreadAndTheirReportsOnIt)
{
    Log log;
    BackgroundWriter writer;
    for (const char* name : {"a", "b", "c"})
        writer.post(noted(log, name));
    writer.finish();
    EXPECT_EQ(log.events, (std::vector<std::string>{"job a", "job b", "job c", "report a", "report b", "report c"}));
    for (const std::thread::id id : log.jobThreads)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(log.reportThreads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    EXPECT_EQ(writer.pending(), 0u);
}

TEST(BackgroundWriter, AReportWaitsForItsJobAndForTheCallerToAsk)
{
    Log log;
    BackgroundWriter writer;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    writer.post([&log, released]() {
        released.wait();
        log.add("slow job");
        return BackgroundWriter::Report([&log]() { log.add("slow report"); });
    });
    writer.post(noted(log, "next"));
    // Held up by the first, the second job waits its turn and nothing is reported.
    EXPECT_EQ(writer.reportDone(), 0u);
    EXPECT_EQ(writer.pending(), 2u);
    release.set_value();
    writer.finish();
    EXPECT_EQ(log.events, (std::vector<std::string>{"slow job", "job next", "slow report", "report next"}));
    EXPECT_EQ(writer.reportDone(), 0u);
}

TEST(BackgroundWriter, JobsHandedInAfterAPauseRunAndTheEndWaitsForThem)
{
    Log log;
    {
        BackgroundWriter writer;
        writer.post(noted(log, "first"));
        writer.finish();
        // The thread of the first has ended; a later job starts another.
        writer.post([&log]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            log.add("late job");
            return BackgroundWriter::Report([&log]() { log.add("late report"); });
        });
    }
    // The writer's end waited for the job; its report, never asked for, did not run.
    EXPECT_EQ(log.events, (std::vector<std::string>{"job first", "report first", "late job"}));
}
