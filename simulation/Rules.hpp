#pragma once

#include "actors/LadybugBrain.hpp"
#include "simulation/Settings.hpp"

/// The rules a simulation runs and breeds by: what a population is bred for and goes on under.
struct Rules {
    /// Probability that a child's gene is replaced by a random one.
    double mutationRate = settings::initialMutationRate;
    /// Fraction of the population kept unchanged at each breeding.
    double elitismRate = settings::initialElitismRate;
    /// How the ladybugs sense directions.
    LadybugBrain::ReceptorCoding receptorCoding = LadybugBrain::ReceptorCoding::design;
    /// How the ladybugs sense hazards and score near them.
    HazardRules hazards;
};
