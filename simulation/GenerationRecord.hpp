#pragma once

#include <cstddef>
#include <limits>

/// One generation in figures, taken as it ends: a row of the lab's CSV, a point of its chart and
/// of the window's learning panel, and the statistics of the console report.
struct GenerationRecord {
    /// The generation's number: 0 for the first after a fresh start.
    int generation = 0;
    std::size_t population = 0;
    /// Over the ladybugs at the generation's end, before breeding, in `Simulation::bugIds` order.
    double bestFitness = 0.0;
    double averageFitness = 0.0;
    /// Meals that found the item uneaten (two ladybugs at one item in one step count once).
    long long foodEaten = 0;
    double simulatedSeconds = 0.0;
    /// Distance gained on the targets over the distance that running straight at them at full
    /// speed would gain, over all moves of the generation; NaN when nobody moved.
    double pursuitEfficiency = std::numeric_limits<double>::quiet_NaN();
    /// Share of the moving ladybug-seconds spent within a hazard's reach; NaN when nobody moved.
    double hazardExposure = std::numeric_limits<double>::quiet_NaN();
};
