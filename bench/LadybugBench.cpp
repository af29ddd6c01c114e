// The cost of one network evaluation and of one ladybug update, which runs one: the update's own
// sensing, steering and scoring should cost at most half as much again as the network.

#include "bench/BenchWorld.hpp"

#include "actors/Geometry.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace {
/// Updates between the ladybugs' returns to where they started. A ladybug aimed this far away
/// never reaches its food in between: every update senses, thinks and moves.
constexpr int updatesPerReturn = 20;
constexpr double minTargetDistance = SmartBug::eatRadius + updatesPerReturn * SmartBug::topSpeed * stepSeconds;

std::vector<SmartBug*> ladybugsOf(Simulation& world)
{
    std::vector<SmartBug*> bugs;
    for (Chromosome* chromosome : world.population)
        bugs.push_back(&Simulation::bugOf(chromosome));
    return bugs;
}

void networkEvaluation(benchmark::State& state)
{
    BenchWorld bench(5, 20, 0);
    const std::vector<SmartBug*> bugs = ladybugsOf(bench.world);
    // Inputs as a ladybug senses them: food spread over two receptors, no hazard near.
    std::vector<std::vector<double>> inputs;
    for (std::size_t i = 0; i < bugs.size(); ++i) {
        const double share = static_cast<double>(i) / static_cast<double>(bugs.size());
        inputs.push_back({share, 1.0 - share, 0.0, 0.0, 0.0, 0.0});
    }
    NeuralNet& brain = bench.world.shared.brain;
    std::size_t next = 0;
    for (auto _ : state) {
        brain.weights = bugs[next]->genes.data();
        benchmark::DoNotOptimize(brain.feedForward(inputs[next].data()));
        next = next + 1 == bugs.size() ? 0 : next + 1;
    }
}
BENCHMARK(networkEvaluation)->Name("NetworkEvaluation");

void ladybugUpdate(benchmark::State& state)
{
    BenchWorld bench(5, 20, 0);
    Simulation& world = bench.world;
    const std::vector<SmartBug*> bugs = ladybugsOf(world);
    std::vector<sf::Vector2f> starts;
    for (SmartBug* bug : bugs) {
        world.forEachFood([bug](Food& food) {
            if (distance(&food, *bug) > distance(bug->target, *bug))
                bug->target = &food;
        });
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
BENCHMARK(ladybugUpdate)->Name("LadybugUpdate");
}
