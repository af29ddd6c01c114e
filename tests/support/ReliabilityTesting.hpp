#pragma once

#include "app/Settings.hpp"
#include "app/World.hpp"

#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

// Shared by the reliability tests and the population-file fuzzer, which has no test framework:
// everything here reports in strings.

/// Genes a ladybug's network reads: 6 inputs and a bias to 7 hidden neurons, 7 and a bias to 2.
constexpr std::size_t networkGeneCount = 7 * (6 + 1) + 2 * (7 + 1);

/// What is wrong with the world's ladybugs, or an empty string when the world is whole:
/// `population` and `bugIds` name the same ladybugs, each once; every chromosome holds
/// `networkGeneCount` finite genes; the count is even and never below the lower limit.
inline std::string worldFault(const World& world)
{
    if (world.population.size() != world.bugIds.size())
        return std::to_string(world.population.size()) + " chromosomes but " + std::to_string(world.bugIds.size()) +
            " ladybug ids";
    if (world.population.size() % 2 != 0)
        return "an odd number of ladybugs: " + std::to_string(world.population.size());
    if (world.population.size() < settings::minBugCount)
        return "fewer ladybugs than the lower limit: " + std::to_string(world.population.size());

    std::set<const Actor*> listed;
    for (const ActorId id : world.bugIds) {
        const Actor* actor = world.actors.find(id);
        if (!actor || !dynamic_cast<const SmartBug*>(actor))
            return "ladybug id " + std::to_string(id) + " names no ladybug";
        if (!listed.insert(actor).second)
            return "ladybug id " + std::to_string(id) + " is listed twice";
    }
    std::set<const Actor*> bred;
    for (std::size_t i = 0; i < world.population.size(); ++i) {
        const Chromosome* chromosome = world.population[i];
        const auto* bug = dynamic_cast<const SmartBug*>(chromosome);
        if (!bug)
            return "chromosome " + std::to_string(i) + " is not a ladybug's";
        if (!bred.insert(bug).second)
            return "chromosome " + std::to_string(i) + " stands twice in the population";
        if (!listed.count(bug))
            return "chromosome " + std::to_string(i) + " belongs to no listed ladybug";
        if (chromosome->genes.size() != networkGeneCount)
            return "chromosome " + std::to_string(i) + " has " + std::to_string(chromosome->genes.size()) + " genes";
        for (std::size_t g = 0; g < chromosome->genes.size(); ++g) {
            if (!std::isfinite(chromosome->genes[g]))
                return "gene " + std::to_string(g) + " of chromosome " + std::to_string(i) + " is not finite";
        }
    }
    return {};
}

/// What a population file can change in a world, to compare before and after a load.
struct PopulationSnapshot {
    int generation = 0;
    std::vector<std::vector<double>> genes;

    explicit PopulationSnapshot(const World& world) : generation(world.generation)
    {
        for (const Chromosome* chromosome : world.population)
            genes.push_back(chromosome->genes);
    }

    bool operator==(const PopulationSnapshot& other) const
    {
        return generation == other.generation && genes == other.genes;
    }
    bool operator!=(const PopulationSnapshot& other) const { return !(*this == other); }
};
