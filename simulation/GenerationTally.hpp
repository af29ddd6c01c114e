#pragma once

#include "simulation/GenerationRecord.hpp"
#include "simulation/StepReport.hpp"

#include <vector>

class Chromosome;

/// Adds up the step reports of the running generation into its figures.
class GenerationTally {
public:
    /// Counts one step's report.
    void count(const StepReport& report);

    /// The figures of the generation numbered `generation` that is ending now, its ladybugs'
    /// fitness taken in the given order before breeding; the sums start again for the next.
    GenerationRecord finish(int generation, const std::vector<double>& fitness);

private:
    long long meals = 0;
    double gained = 0.0;
    double movingSeconds = 0.0;
    double nearHazardSeconds = 0.0;
    double simulatedSeconds = 0.0;
};
