#pragma once

#include <limits>

/// Optional rules for how ladybugs sense hazards and how hazards weigh in their fitness. Every
/// default is the program's own rule; each option changes one term of `SmartBug::update` or the
/// roulette's floor, and is named after what it changes.
struct HazardRules {
    /// Pixels within which the hazard receptors read the nearest hazard's direction. The program's
    /// receptors read only within the penalty's reach.
    double senseRange = 100.0;
    /// The hazard receptors' values are also scaled by closeness, (senseRange − d) / senseRange.
    bool closenessCoding = false;
    /// The hazard receptors read a hazard only while it is nearer than the target food, so that
    /// a hazard beyond the food does not turn the ladybug away from it.
    bool onlyBeforeFood = false;
    /// Fitness is kept at 0 or more after every update; without it, it may go below 0 during the
    /// generation and only the roulette counts a negative fitness as 0.
    bool floorEachStep = true;

    /// Inside the reach, fitness per second lost is placeWeight × (R − d) + timePenalty, plus
    /// approachWeight × the pixels moved towards the hazard in the step (less when moving away),
    /// the step's pixels counted as the pursuit gain counts them (times the step's seconds).
    double placeWeight = 1.0;
    /// Pixels within which the terms inside the reach apply instead of the outside ones, R in
    /// the penalty above; the drain and the hazard exposure keep the hazard's own reach.
    double penaltyReach = 100.0;
    double timePenalty = 0.0;
    double approachWeight = 0.0;

    /// Outside the reach, the pixels gained away from the nearest hazard count with this weight
    /// beside the pixels gained on the food, but only while the hazard is closer than
    /// `awayRange`. The program counts them with weight 1 at any distance.
    double awayWeight = 1.0;
    double awayRange = std::numeric_limits<double>::infinity();

    /// Whether every rule is the same as in `other`.
    bool operator==(const HazardRules& other) const
    {
        return senseRange == other.senseRange && closenessCoding == other.closenessCoding
            && onlyBeforeFood == other.onlyBeforeFood
            && floorEachStep == other.floorEachStep && placeWeight == other.placeWeight
            && penaltyReach == other.penaltyReach && timePenalty == other.timePenalty
            && approachWeight == other.approachWeight
            && awayWeight == other.awayWeight && awayRange == other.awayRange;
    }
    /// Whether any rule differs from `other`'s.
    bool operator!=(const HazardRules& other) const { return !(*this == other); }

    /// Whether these are the program's own rules.
    bool isDefault() const { return *this == HazardRules{}; }
};
