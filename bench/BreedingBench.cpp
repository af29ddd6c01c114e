// The cost of breeding one generation of a crowd: the elite gathered, the roulette's parents
// drawn, the children made and mutated.

#include "evolution/GeneticAlgorithm.hpp"
#include "platform/Random.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
/// The genes of a ladybug's network.
constexpr int genesPerChromosome = 65;

void epoch(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    Random random;
    random.seed(1);
    std::vector<std::unique_ptr<Chromosome>> owned;
    std::vector<Chromosome*> population;
    for (std::size_t i = 0; i < count; ++i) {
        owned.push_back(std::make_unique<Chromosome>(genesPerChromosome, random));
        population.push_back(owned.back().get());
    }
    GeneticAlgorithm ga;
    ga.population = &population;
    ga.random = &random;
    ga.mutationRate = 0.01;
    ga.elitismRate = static_cast<double>(state.range(1)) / 100.0;
    for (auto _ : state) {
        state.PauseTiming();
        // A generation's fitness as a field gives it: spread, with many equal values.
        for (Chromosome* chromosome : population)
            chromosome->fitness = static_cast<double>(random.draw() % 64);
        state.ResumeTiming();
        ga.epoch();
    }
    state.counters["chromosomes"] = static_cast<double>(count);
}
}

// The default elite (20 %) and the `best` preset's larger one, at the default crowd and at ten
// thousand ladybugs.
BENCHMARK(epoch)
    ->Name("Epoch")
    ->ArgNames({"chromosomes", "elite_percent"})
    ->Args({20, 20})
    ->Args({10000, 20})
    ->Args({10000, 80})
    ->Unit(benchmark::kMicrosecond);
