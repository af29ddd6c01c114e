/*
 * Checks that a pool splits a range of indices among its threads without gaps, overlaps or empty
 * parts. Each pool case runs many rounds on one pool, and the callback records the ranges and
 * thread ids it sees. The checks read those records once forEachPart returns, so they rely on
 * every part being finished by then. Two smaller tests cover the calling thread's share and the
 * core count.
 */
#include "simulation/StepWorkers.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct PoolCase {
    int threads;
    std::size_t count;
};

class StepWorkersParts : public testing::TestWithParam<PoolCase> {};

} // namespace

TEST_P(StepWorkersParts, EveryIndexOnceInContiguousPartsOnePerThread)
{
    const PoolCase pool = GetParam();
    StepWorkers workers(pool.threads);
    ASSERT_EQ(workers.threads(), pool.threads);

    // Several rounds on one pool: its threads serve one round after another.
    for (int round = 0; round < 50; ++round) {
        std::mutex lock;
        std::vector<std::pair<std::size_t, std::size_t>> parts;
        std::set<std::thread::id> threadsUsed;
        std::vector<int> visits(pool.count, 0);
        workers.forEachPart(pool.count, [&](std::size_t begin, std::size_t end) {
            // Counted outside the lock: parts that don't overlap touch different elements.
            for (std::size_t i = begin; i < end; ++i)
                ++visits[i];
            // Parts may finish at the same time, and neither container can take concurrent
            // inserts.
            const std::lock_guard<std::mutex> guard(lock);
            parts.emplace_back(begin, end);
            threadsUsed.insert(std::this_thread::get_id());
        });
        for (std::size_t i = 0; i < pool.count; ++i)
            ASSERT_EQ(visits[i], 1) << "index " << i << ", round " << round;
        std::set<std::pair<std::size_t, std::size_t>> sorted(parts.begin(), parts.end());
        // The set drops duplicates, so equal sizes mean no range was handed out twice.
        ASSERT_EQ(sorted.size(), parts.size());
        std::size_t next = 0;
        std::size_t smallest = pool.count;
        std::size_t largest = 0;
        // Sorted by begin, each part must start where the last one ended; with 0 indices the loop
        // is skipped and next stays 0.
        for (const auto& [begin, end] : sorted) {
            ASSERT_EQ(begin, next) << "round " << round;
            ASSERT_LT(begin, end) << "an empty part was called";
            smallest = std::min(smallest, end - begin);
            largest = std::max(largest, end - begin);
            next = end;
        }
        ASSERT_EQ(next, pool.count);
        if (!parts.empty()) {
            ASSERT_LE(largest - smallest, 1u) << "parts as equal as can be";
        }
        // As many parts as threads when there is enough work, each on a thread of its own.
        const std::size_t expectedParts = pool.count < 2 ? pool.count
            : std::min<std::size_t>(pool.count, static_cast<std::size_t>(pool.threads));
        // 8 threads give 5 parts for 5 indices, and 8 parts for 1001: seven of 125 and one of 126.
        ASSERT_EQ(parts.size(), expectedParts);
        ASSERT_EQ(threadsUsed.size(), parts.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Pools, StepWorkersParts,
    testing::Values(PoolCase{1, 0}, PoolCase{1, 5}, PoolCase{2, 0}, PoolCase{2, 1}, PoolCase{2, 2}, PoolCase{2, 7},
        PoolCase{3, 2}, PoolCase{3, 1000}, PoolCase{8, 5}, PoolCase{8, 1001}));

TEST(StepWorkers, TheCallerTakesTheFirstPart)
{
    StepWorkers workers(4);
    std::thread::id firstPartThread;
    // Only the part starting at 0 writes the id, so no lock is needed.
    workers.forEachPart(100, [&](std::size_t begin, std::size_t) {
        if (begin == 0)
            firstPartThread = std::this_thread::get_id();
    });
    EXPECT_EQ(firstPartThread, std::this_thread::get_id());
}

TEST(StepWorkers, MachineCoresAreAtLeastOne)
{
    EXPECT_GE(StepWorkers::machineCores(), 1);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    EXPECT_EQ(StepWorkers::machineCores(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}
