#pragma once

#include "actors/ActorRegistry.hpp"
#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/SmartBug.hpp"
#include "evolution/Chromosome.hpp"

#include <cstddef>
#include <string>
#include <vector>

/// The rules that a simulation's lists keep, read from the lists themselves: the registry owns
/// every listed actor under its id, the ladybug list and the population name the same ladybugs,
/// each once, every chromosome holds `geneCount` finite genes, and the count is even and not
/// below `fewestBugs`.
class InvariantCheck {
public:
    /// The registry that owns the actors.
    const ActorRegistry& actors;
    /// The food items, ladybugs and hazards listed, each kind in ascending id order.
    const std::vector<Food*>& food;
    const std::vector<SmartBug*>& bugs;
    const std::vector<Hazard*>& hazards;
    /// The chromosomes in breeding order.
    const std::vector<Chromosome*>& population;
    /// The lower limit of ladybugs; 0 for none.
    std::size_t fewestBugs;
    /// The genes of every chromosome: the network's weights.
    std::size_t geneCount;

    /// What breaks the rules, said in a line, or an empty string when the lists keep them.
    std::string violation() const;
};
