#include "lab/SweepPlan.hpp"

#include <cassert>

namespace {
template <typename T>
std::vector<T> valuesOf(const std::vector<T>& list, T single)
{
    return list.empty() ? std::vector<T>{single} : list;
}
}

SweepPlan::SweepPlan(const LabOptions& options)
    : options(options)
{
    assert(!options.seeds.empty() && options.shard >= 1 && options.shard <= options.shards);
    for (const SmartBug::ReceptorCoding receptors : valuesOf(options.receptorCodings, options.receptors)) {
        for (const int hazards : valuesOf(options.hazardCounts, options.hazards)) {
            for (const double mutation : valuesOf(options.mutations, options.mutation)) {
                for (const double elitism : valuesOf(options.elitisms, options.elitism))
                    all.push_back({receptors, hazards, mutation, elitism});
            }
        }
    }
    // As equal as whole combinations allow: the sizes of the parts differ by one at most.
    const std::size_t count = all.size();
    const auto part = static_cast<std::size_t>(options.shard);
    const auto parts = static_cast<std::size_t>(options.shards);
    begin = (part - 1) * count / parts;
    stop = part * count / parts;
}

LabOptions SweepPlan::runOptions(const Combination& combination, std::uint32_t seed) const
{
    // A copy, so that every option of the world reaches the run; what is the sweep's goes.
    LabOptions run = options;
    run.seed = seed;
    run.receptors = combination.receptors;
    run.hazards = combination.hazards;
    run.mutation = combination.mutation;
    run.elitism = combination.elitism;
    run.csv.clear();
    run.plot.clear();
    run.sweep = false;
    run.mutations.clear();
    run.elitisms.clear();
    run.hazardCounts.clear();
    run.receptorCodings.clear();
    run.seeds.clear();
    run.jobs = 0;
    // The runs of a sweep fill the cores already.
    if (run.threads == 0)
        run.threads = 1;
    run.shard = run.shards = 1;
    run.merge.clear();
    return run;
}
