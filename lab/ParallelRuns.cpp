#include "lab/ParallelRuns.hpp"

#include "lab/LabRun.hpp"
#include "lab/StopRequest.hpp"

#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

namespace {
/// How often the calling thread passes the count of finished generations on while it waits.
constexpr std::chrono::milliseconds progressInterval(100);
}

ParallelRuns::Outcome ParallelRuns::run(const std::vector<LabOptions>& runs, int jobs, std::ostream& err,
    const std::function<void(long long)>& finished)
{
    assert(jobs >= 1);
    Outcome outcome;
    outcome.records.resize(runs.size());
    outcome.complete.assign(runs.size(), false);
    outcome.status = LabRun::done;

    std::mutex lock;
    std::condition_variable changed;
    std::atomic<std::size_t> next{0};
    std::atomic<long long> generations{0};
    // Asked by Ctrl-C, or by the first failure: the other runs would most likely fail alike.
    StopRequest stop;
    std::size_t running = 0;
    // What the runs said, passed on by the calling thread in the order the runs ended.
    std::string said;

    const auto work = [&]() {
        for (std::size_t i = next++; i < runs.size(); i = next++) {
            if (stop.asked())
                break;
            LabRun lab(runs[i]);
            lab.checkpoints = false;
            lab.halt = &stop;
            // Each run writes only its own records; the count is shared.
            std::vector<GenerationRecord>& records = outcome.records[i];
            lab.onGeneration([&](const GenerationRecord& record) {
                records.push_back(record);
                ++generations;
            });
            std::ostringstream errors;
            std::ostream nowhere(nullptr);
            const int status = lab.run(nowhere, errors, false);

            const std::lock_guard<std::mutex> guard(lock);
            if (status == LabRun::done) {
                outcome.complete[i] = true;
                // What a run says on its way (such as a population file it loaded) is passed on.
                said += errors.str();
            } else if (status == LabRun::interrupted) {
                if (outcome.status == LabRun::done)
                    outcome.status = LabRun::interrupted;
            } else {
                if (outcome.status == LabRun::done || outcome.status == LabRun::interrupted) {
                    outcome.status = status;
                    said += errors.str();
                }
                stop.ask();
            }
            changed.notify_all();
        }
        const std::lock_guard<std::mutex> guard(lock);
        --running;
        changed.notify_all();
    };

    std::vector<std::thread> workers;
    const int threads = std::max(1, std::min<int>(jobs, static_cast<int>(runs.size())));
    running = static_cast<std::size_t>(threads);
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);

    long long told = 0;
    {
        std::unique_lock<std::mutex> guard(lock);
        while (running > 0) {
            changed.wait_for(guard, progressInterval);
            if (!said.empty()) {
                err << said << std::flush;
                said.clear();
            }
            if (const long long now = generations; now != told) {
                told = now;
                guard.unlock();
                finished(now);
                guard.lock();
            }
        }
    }
    for (std::thread& worker : workers)
        worker.join();
    err << said << std::flush;
    if (const long long now = generations; now != told)
        finished(now);
    // A failure has set a status of its own; what is left is Ctrl-C.
    if (stop.asked() && outcome.status == LabRun::done) {
        for (const bool complete : outcome.complete) {
            if (!complete)
                outcome.status = LabRun::interrupted;
        }
    }
    return outcome;
}
