#pragma once

#include "actors/LadybugBrain.hpp"
#include "simulation/SearchRules.hpp"

/// The rules a simulation runs and breeds by: what a population is bred for and goes on under.
/// Its member values are the program's own rules, the one place their defaults are written;
/// `RuleTable` gives their options, bounds and steps.
struct Rules {
    /// Probability that a child's gene is replaced by a random one.
    double mutationRate = 0.05;
    /// Fraction of the population kept unchanged at each breeding.
    double elitismRate = 0.2;
    /// How the ladybugs sense directions.
    LadybugBrain::ReceptorCoding receptorCoding = LadybugBrain::ReceptorCoding::design;
    /// How the ladybugs sense hazards and score near them.
    HazardRules hazards;
    /// The ladybugs' arithmetic by faster approximations (`LadybugBrain::fastMath`): other
    /// results than the program's, so a population bred with it goes on only with it.
    bool fastMath = false;
    /// How breeding searches: mutation steps, parent choice, placements a generation.
    SearchRules search;

    /// Whether every rule, the rates among them, is the same as in `other`.
    bool operator==(const Rules& other) const
    {
        return mutationRate == other.mutationRate && elitismRate == other.elitismRate
            && receptorCoding == other.receptorCoding && hazards == other.hazards && fastMath == other.fastMath
            && search == other.search;
    }
    /// Whether any rule differs from `other`'s.
    bool operator!=(const Rules& other) const { return !(*this == other); }
};
