/*
 * Describes the first breach found in one sentence and returns at once. Registration of food,
 * hazards and ladybugs comes first, then the counts, then the population chromosome by chromosome.
 * The order matters: later steps read ids through ladybug pointers that the first step has shown
 * not to be null.
 */
#include "simulation/InvariantCheck.hpp"

#include <cmath>
#include <set>

namespace {
/// The first item of `items` that the registry does not hold under its id, said in a line;
/// empty when it holds all of them.
template <typename Item>
std::string unregistered(const ActorRegistry& actors, const std::vector<Item*>& items, const char* kind)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Comparing the pointers, not just looking up the id, also catches another actor held
        // under the same id.
        if (!items[i] || actors.find(items[i]->id) != items[i])
            return std::string(kind) + " " + std::to_string(i) + " is not registered under its id";
    }
    return {};
}
}

std::string InvariantCheck::violation() const
{
    if (const std::string wrong = unregistered(actors, food, "food item"); !wrong.empty())
        return wrong;
    if (const std::string wrong = unregistered(actors, hazards, "hazard"); !wrong.empty())
        return wrong;
    if (const std::string wrong = unregistered(actors, bugs, "ladybug"); !wrong.empty())
        return wrong;
    if (population.size() != bugs.size())
        return std::to_string(population.size()) + " chromosomes but " + std::to_string(bugs.size()) + " ladybugs";
    // Zero counts as even, so an empty population passes here and is refused only when
    // `fewestBugs` is above 0.
    if (population.size() % 2 != 0)
        return "an odd number of ladybugs: " + std::to_string(population.size());
    if (population.size() < fewestBugs)
        return "fewer ladybugs than the lower limit: " + std::to_string(population.size());

    std::set<const Actor*> listed;
    for (const SmartBug* bug : bugs) {
        if (!listed.insert(bug).second)
            return "ladybug id " + std::to_string(bug->id) + " is listed twice";
    }
    std::set<const Actor*> bred;
    for (std::size_t i = 0; i < population.size(); ++i) {
        const Chromosome* chromosome = population[i];
        // A null entry casts to null as well, so it is reported before its genes are read.
        const auto* bug = dynamic_cast<const SmartBug*>(chromosome);
        if (!bug)
            return "chromosome " + std::to_string(i) + " is not a ladybug's";
        if (!bred.insert(bug).second)
            return "chromosome " + std::to_string(i) + " stands twice in the population";
        // With equal counts and no repeats on either side, this one direction suffices: 4 distinct
        // chromosomes found among 4 distinct ladybugs leave none out.
        if (!listed.count(bug))
            return "chromosome " + std::to_string(i) + " belongs to no listed ladybug";
        if (chromosome->genes.size() != geneCount)
            return "chromosome " + std::to_string(i) + " has " + std::to_string(chromosome->genes.size()) + " genes";
        for (std::size_t g = 0; g < chromosome->genes.size(); ++g) {
            if (!std::isfinite(chromosome->genes[g]))
                return "gene " + std::to_string(g) + " of chromosome " + std::to_string(i) + " is not finite";
        }
    }
    return {};
}
