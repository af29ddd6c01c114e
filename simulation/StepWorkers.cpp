/*
 * Splits an index range over a fixed set of threads, one round at a time. `forEachPart` publishes
 * the job under `lock`, wakes the workers, runs the first part itself and sleeps until `busy` is
 * zero. The workers share one job slot, so rounds must not overlap.
 */
#include "simulation/StepWorkers.hpp"

#include <algorithm>
#include <cassert>

StepWorkers::StepWorkers(int threads)
    : parts(static_cast<std::size_t>(std::max(threads, 1)))
{
    assert(threads >= 1);
    const std::size_t workers = parts - 1;
    pool.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i)
        pool.emplace_back([this, i]() { serve(i); });
}

StepWorkers::~StepWorkers()
{
    {
        // Set under the lock, so that a worker between its check and its sleep cannot miss it.
        const std::lock_guard<std::mutex> guard(lock);
        closing = true;
    }
    wake.notify_all();
    for (std::thread& thread : pool)
        thread.join();
}

int StepWorkers::machineCores()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::size_t StepWorkers::partStart(std::size_t count, std::size_t partCount, std::size_t index)
{
    // The remainder goes to the first parts: 10 over 4 starts at 0, 3, 6 and 8, and index 4 gives
    // the end, 10.
    return count / partCount * index + std::min(index, count % partCount);
}

void StepWorkers::forEachPart(std::size_t total, const Part& part)
{
    if (parts == 1 || total < 2) {
        if (total > 0)
            part(0, total);
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        work = &part;
        count = total;
        // Workers with an empty part count too: each reports back.
        busy = pool.size();
        ++round;
    }
    wake.notify_all();
    part(0, partStart(total, parts, 1));
    std::unique_lock<std::mutex> guard(lock);
    // Workers hold a pointer to the caller's `part`, so it must outlive their calls.
    finished.wait(guard, [this]() { return busy == 0; });
    work = nullptr;
}

void StepWorkers::serve(std::size_t worker)
{
    std::uint64_t seen = 0;
    for (;;) {
        const Part* job = nullptr;
        std::size_t total = 0;
        {
            std::unique_lock<std::mutex> guard(lock);
            // Comparing rounds catches one published before this wait and ignores spurious
            // wake-ups.
            wake.wait(guard, [&]() { return closing || round != seen; });
            if (closing)
                return;
            seen = round;
            job = work;
            total = count;
        }
        // Part 0 is the caller's, so worker 0 takes part 1.
        const std::size_t begin = partStart(total, parts, worker + 1);
        const std::size_t end = partStart(total, parts, worker + 2);
        if (begin < end)
            (*job)(begin, end);
        {
            const std::lock_guard<std::mutex> guard(lock);
            --busy;
            if (busy > 0)
                continue;
        }
        finished.notify_one();
    }
}
