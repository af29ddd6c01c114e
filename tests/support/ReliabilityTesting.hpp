#pragma once

#include "app/Settings.hpp"
#include "simulation/Simulation.hpp"
#include "support/GeneTesting.hpp"

#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

// Shared by the reliability tests and the population-file fuzzer, which has no test framework.

/// What a population file can change in a simulation, to compare before and after a load.
struct PopulationSnapshot {
    int generation = 0;
    std::vector<std::vector<double>> genes;

    explicit PopulationSnapshot(const Simulation& world) : generation(world.generation())
    {
        for (const SmartBug& bug : world.population())
            genes.push_back(bug.genes);
    }

    bool operator==(const PopulationSnapshot& other) const
    {
        return generation == other.generation && genes == other.genes;
    }
    bool operator!=(const PopulationSnapshot& other) const { return !(*this == other); }
};
