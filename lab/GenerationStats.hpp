#pragma once

#include "actors/SmartBugObserver.hpp"

#include <cstddef>
#include <limits>

class World;

/// One generation in figures: a row of the lab's CSV and a point of its chart.
struct GenerationRecord {
    /// The generation's number: 0 for the first after a fresh start.
    int generation = 0;
    std::size_t population = 0;
    /// Over the ladybugs at the generation's end, before breeding.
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

/// Gathers a generation's figures from the ladybugs' updates. It only adds up what the updates
/// hand it, so watching changes nothing in the world.
class GenerationStats : public SmartBugObserver {
public:
    void ate(bool firstBite) override;
    void moved(double targetBefore, double targetAfter, float seconds, bool nearHazard) override;

    /// Adds a world step of `seconds` to the generation's simulated time.
    void stepped(float seconds) { simulatedSeconds += seconds; }

    /// The figures of the generation that `world` is ending (its ladybugs still hold their
    /// fitness); the sums start again from zero for the next one.
    GenerationRecord finish(const World& world);

private:
    long long meals = 0;
    double gained = 0.0;
    double movingSeconds = 0.0;
    double nearHazardSeconds = 0.0;
    double simulatedSeconds = 0.0;
};
