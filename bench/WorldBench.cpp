// The cost of one world step at four crowds, per ladybug, and on threads, and of one whole
// generation of the default world against the ladybug updates in it.

#include "bench/BenchWorld.hpp"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
/// A fresh world after this many steps: one simulated second, far from any generation's end, so
/// every measured step is an ordinary one of a well-fed field.
constexpr int stepsPerWorld = 60;

void worldStep(benchmark::State& state)
{
    const int ladybugs = static_cast<int>(state.range(0));
    const int food = static_cast<int>(state.range(1));
    const int hazards = static_cast<int>(state.range(2));
    const sf::Vector2u size(static_cast<unsigned>(state.range(3)), static_cast<unsigned>(state.range(4)));
    std::optional<BenchWorld> bench;
    bench.emplace(food, ladybugs, hazards, size);
    int steps = 0;
    for (auto _ : state) {
        if (steps == stepsPerWorld) {
            state.PauseTiming();
            bench.reset();
            bench.emplace(food, ladybugs, hazards, size);
            steps = 0;
            state.ResumeTiming();
        }
        bench->world.step(stepSeconds);
        ++steps;
        if (bench->world.generation() != 0) {
            state.SkipWithError("a generation ended within the measured steps");
            break;
        }
    }
    state.counters["ladybugs"] = ladybugs;
}
// The program's field holds the first three crowds. The last one it cannot: its 5,000 food items
// leave no point 25 px from all of them, so placing each ladybug fails its every try (minutes for
// one set-up), and its 20,000 ladybugs eat all food within the first second, after which every
// step would end a generation. It gets a field ten times as wide and high, where its ladybugs and
// food are as dense as in the 200 / 50 / 5 world.
BENCHMARK(worldStep)
    ->Name("WorldStep")
    ->ArgNames({"ladybugs", "food", "hazards", "width", "height"})
    ->Args({20, 5, 0, 1920, 1080})
    ->Args({200, 50, 5, 1920, 1080})
    ->Args({2000, 500, 50, 1920, 1080})
    ->Args({20000, 5000, 200, 19200, 10800})
    ->Unit(benchmark::kMicrosecond);

/// A world step on 1 or more threads, in wall time: where threads start to pay
/// (`Simulation::setMinThreadedBugs`). Food and hazards grow with the ladybugs as in the 2,000 /
/// 500 / 50 world; the hazards come after the ladybugs, as the lab adds them.
void threadedStep(benchmark::State& state)
{
    const int ladybugs = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const int food = std::max(5, ladybugs / 4);
    const int hazards = std::max(1, ladybugs / 40);
    std::optional<BenchWorld> bench;
    int steps = stepsPerWorld;
    for (auto _ : state) {
        if (steps == stepsPerWorld) {
            state.PauseTiming();
            bench.reset();
            bench.emplace(food, ladybugs, hazards);
            bench->world.setThreads(threads);
            steps = 0;
            state.ResumeTiming();
        }
        bench->world.step(stepSeconds);
        ++steps;
        if (bench->world.generation() != 0) {
            state.SkipWithError("a generation ended within the measured steps");
            break;
        }
    }
    state.counters["ladybugs"] = ladybugs;
}
BENCHMARK(threadedStep)
    ->Name("ThreadedStep")
    ->ArgNames({"ladybugs", "threads"})
    ->ArgsProduct({{256, 512, 1024, 2000}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

/// Generations measured from each fresh world: the 50th would end with the automatic save, whose
/// time is the disk's, not the world's.
constexpr int generationsPerWorld = 49;

/// Steps to the end of the running generation; the ladybugs' moves in it.
long long runGeneration(Simulation& world)
{
    long long moves = 0;
    const int current = world.generation();
    while (world.generation() == current)
        moves += static_cast<long long>(world.step(stepSeconds).moves.size());
    return moves;
}

void generation(benchmark::State& state)
{
    // The moves of each generation, counted in a first run of the very generations that are then
    // measured (the same seed gives the same run).
    std::vector<long long> moves;
    {
        BenchWorld counting(5, 20, 0);
        for (int g = 0; g < generationsPerWorld; ++g)
            moves.push_back(runGeneration(counting.world));
    }

    std::optional<BenchWorld> bench;
    bench.emplace(5, 20, 0);
    int done = 0;
    long long measuredMoves = 0;
    for (auto _ : state) {
        if (done == generationsPerWorld) {
            state.PauseTiming();
            bench.reset();
            bench.emplace(5, 20, 0);
            done = 0;
            state.ResumeTiming();
        }
        runGeneration(bench->world);
        measuredMoves += moves[static_cast<std::size_t>(done)];
        ++done;
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(measuredMoves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(generation)->Name("Generation")->Unit(benchmark::kMillisecond);
}
