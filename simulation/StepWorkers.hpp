#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// A pool of threads that the world step hands its per-ladybug work to. The calling thread takes
/// a part as well, so a pool of N threads starts N − 1 of its own; they wait between rounds and
/// end with the pool.
class StepWorkers {
public:
    /// The work of one part: every index from `begin` up to `end`.
    using Part = std::function<void(std::size_t begin, std::size_t end)>;

    /// A pool of `threads` threads, the caller's among them; at least 1.
    explicit StepWorkers(int threads);
    ~StepWorkers();
    StepWorkers(const StepWorkers&) = delete;
    StepWorkers& operator=(const StepWorkers&) = delete;

    /// Threads that take a part of each round, the caller's among them.
    int threads() const { return static_cast<int>(parts); }

    /// Cuts 0..count into `threads()` contiguous parts as equal as can be, calls `work` on each
    /// part on a thread of its own (the first on the caller's), and returns when every part is
    /// done. Parts that would be empty are not called.
    void forEachPart(std::size_t count, const Part& work);

    /// The machine's processor cores, at least 1.
    static int machineCores();

private:
    void serve(std::size_t worker);
    /// The first index of part `index` of `partCount` over 0..count.
    static std::size_t partStart(std::size_t count, std::size_t partCount, std::size_t index);

    /// The parts of a round: the workers and the caller.
    const std::size_t parts;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    /// Counts the rounds; a worker takes part in each once.
    std::uint64_t round = 0;
    /// Workers still busy with the current round.
    std::size_t busy = 0;
    bool closing = false;
    const Part* work = nullptr;
    std::size_t count = 0;
    std::vector<std::thread> pool;
};
