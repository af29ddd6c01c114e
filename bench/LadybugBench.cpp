// The cost of one network evaluation and of one ladybug update, which runs one: the update's own
// sensing, steering and scoring should cost at most half as much again as the network.

#include "bench/BenchWorld.hpp"

#include "actors/Geometry.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace {
/// Updates between the ladybugs' returns to where they started. A ladybug aimed this far away
/// never reaches its food in between: every update senses, thinks and moves.
constexpr int updatesPerReturn = 20;
constexpr double minTargetDistance = SmartBug::eatRadius + updatesPerReturn * SmartBug::topSpeed * stepSeconds;

/// The ladybugs and food of the lab's default world, copied out of it so that the benchmark may
/// move and aim them: each ladybug aimed at its farthest food item.
class Ladybugs {
public:
    Ladybugs()
    {
        const BenchWorld bench(5, 20, 0);
        bench.world.forEachFood([this](const Food& item) { food.push_back(item); });
        bench.world.forEachBug([this](const SmartBug& bug) {
            bugs.push_back(std::make_unique<SmartBug>(bug));
            SmartBug& copy = *bugs.back();
            copy.shared = &brain;
            copy.hazard = nullptr;
            copy.target = nullptr;
            for (Food& item : food) {
                if (!copy.target || distance(&item, copy) > distance(copy.target, copy))
                    copy.target = &item;
            }
        });
    }
    Ladybugs(const Ladybugs&) = delete;
    Ladybugs& operator=(const Ladybugs&) = delete;

    LadybugBrain brain;
    /// Filled before the ladybugs aim at its items, and never again.
    std::vector<Food> food;
    std::vector<std::unique_ptr<SmartBug>> bugs;
};

void networkEvaluation(benchmark::State& state)
{
    Ladybugs ladybugs;
    const std::vector<std::unique_ptr<SmartBug>>& bugs = ladybugs.bugs;
    // Inputs as a ladybug senses them: food spread over two receptors, no hazard near.
    std::vector<std::vector<double>> inputs;
    for (std::size_t i = 0; i < bugs.size(); ++i) {
        const double share = static_cast<double>(i) / static_cast<double>(bugs.size());
        inputs.push_back({share, 1.0 - share, 0.0, 0.0, 0.0, 0.0});
    }
    NeuralNet& brain = ladybugs.brain.brain;
    std::size_t next = 0;
    for (auto _ : state) {
        brain.weights = bugs[next]->genes.data();
        benchmark::DoNotOptimize(brain.feedForward(inputs[next].data()));
        next = next + 1 == bugs.size() ? 0 : next + 1;
    }
}
BENCHMARK(networkEvaluation)->Name("NetworkEvaluation");

/// Ladybug updates in the program's maths or, with `fastMath`, the fast maths.
void ladybugUpdates(benchmark::State& state, bool fastMath)
{
    Ladybugs ladybugs;
    ladybugs.brain.fastMath = fastMath;
    const std::vector<std::unique_ptr<SmartBug>>& bugs = ladybugs.bugs;
    std::vector<sf::Vector2f> starts;
    for (const std::unique_ptr<SmartBug>& bug : bugs) {
        if (distance(bug->target, *bug) < minTargetDistance) {
            state.SkipWithError("a ladybug stands too near its farthest food");
            return;
        }
        bug->energy = 1.0e300;
        starts.push_back(bug->position);
    }
    std::size_t next = 0;
    int round = 0;
    for (auto _ : state) {
        bugs[next]->update(stepSeconds);
        if (++next < bugs.size())
            continue;
        next = 0;
        if (++round == updatesPerReturn) {
            round = 0;
            for (std::size_t i = 0; i < bugs.size(); ++i)
                bugs[i]->position = starts[i];
        }
    }
}

void ladybugUpdate(benchmark::State& state)
{
    ladybugUpdates(state, false);
}
BENCHMARK(ladybugUpdate)->Name("LadybugUpdate");

void ladybugUpdateFastMaths(benchmark::State& state)
{
    ladybugUpdates(state, true);
}
BENCHMARK(ladybugUpdateFastMaths)->Name("LadybugUpdateFastMaths");
}
