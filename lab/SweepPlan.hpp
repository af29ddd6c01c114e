#pragma once

#include "lab/LabOptions.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The runs of a sweep: every combination of its lists, receptor codings first and elitism
/// changing fastest, each on every seed; and the part of the combinations that one shard runs.
class SweepPlan {
public:
    /// One setting of the swept options.
    struct Combination {
        SmartBug::ReceptorCoding receptors = SmartBug::ReceptorCoding::design;
        int hazards = 0;
        double mutation = 0.0;
        double elitism = 0.0;
    };

    /// The plan of `options`, a sweep's (`seeds` filled in).
    explicit SweepPlan(const LabOptions& options);

    /// Every combination of the whole sweep, in order.
    const std::vector<Combination>& combinations() const { return all; }
    /// The combinations this shard runs: indexes `first` to before `end` of `combinations()`.
    std::size_t first() const { return begin; }
    std::size_t end() const { return stop; }
    const std::vector<std::uint32_t>& seeds() const { return options.seeds; }
    int generations() const { return options.generations; }

    /// The options of the single run of `combination` with `seed`: what `vivarium-lab --seed`
    /// with them runs, and writes no file.
    LabOptions runOptions(const Combination& combination, std::uint32_t seed) const;

private:
    LabOptions options;
    std::vector<Combination> all;
    std::size_t begin = 0;
    std::size_t stop = 0;
};
