#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/// Writes files on a thread of its own, one job after another in the order they were handed in,
/// so that the thread that hands them in goes on at once. What a job found comes back to that
/// thread as a report, run when it asks for the reports of the jobs done (`reportDone`, `finish`).
class BackgroundWriter {
public:
    /// What a job's outcome calls for on the thread that handed it in: printing, a notice.
    using Report = std::function<void()>;
    /// A job, run on the writer's thread; it touches nothing that the handing thread uses
    /// meanwhile, and returns its report.
    using Job = std::function<Report()>;

    BackgroundWriter() = default;
    /// Waits for the jobs handed in; the reports not yet run are dropped (`finish` runs them).
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Hands `job` in, to run after those handed in before; a thread starts when none is running.
    void post(Job job);

    /// Runs the reports of the jobs done so far on the calling thread, in the order the jobs were
    /// handed in, without waiting for the others; returns how many ran.
    std::size_t reportDone();

    /// Waits until every job handed in is done, then runs their reports (`reportDone`).
    void finish();

    /// Jobs handed in whose reports have not run yet.
    std::size_t pending() const;

private:
    /// Runs the jobs until there are none left; then the thread ends.
    void serve();

    mutable std::mutex lock;
    std::condition_variable idle;
    std::deque<Job> jobs;
    std::deque<Report> reports;
    /// A thread is running jobs; it ends as soon as it finds none.
    bool running = false;
    /// The thread is in a job.
    bool busy = false;
    std::thread thread;
};
