#include "persistence/BackgroundWriter.hpp"

#include <utility>

BackgroundWriter::~BackgroundWriter()
{
    std::unique_lock<std::mutex> held(lock);
    idle.wait(held, [this]() { return !running; });
    if (thread.joinable())
        thread.join();
}

void BackgroundWriter::post(Job job)
{
    const std::lock_guard<std::mutex> held(lock);
    jobs.push_back(std::move(job));
    if (running)
        return;
    // The last thread has left its loop for good; its successor takes the file-system rights of
    // the thread that hands the job in, as writing in place would.
    if (thread.joinable())
        thread.join();
    running = true;
    thread = std::thread([this]() { serve(); });
}

std::size_t BackgroundWriter::reportDone()
{
    std::deque<Report> ready;
    {
        const std::lock_guard<std::mutex> held(lock);
        ready.swap(reports);
    }
    // Outside the lock: a report may hand in another job.
    for (const Report& report : ready) {
        if (report)
            report();
    }
    return ready.size();
}

void BackgroundWriter::finish()
{
    {
        std::unique_lock<std::mutex> held(lock);
        idle.wait(held, [this]() { return !running; });
    }
    reportDone();
}

std::size_t BackgroundWriter::pending() const
{
    const std::lock_guard<std::mutex> held(lock);
    return jobs.size() + (busy ? 1 : 0) + reports.size();
}

void BackgroundWriter::serve()
{
    std::unique_lock<std::mutex> held(lock);
    while (!jobs.empty()) {
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        held.unlock();
        Report report = job();
        held.lock();
        reports.push_back(std::move(report));
        busy = false;
    }
    running = false;
    idle.notify_all();
}
