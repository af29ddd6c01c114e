/*
 * Holds the chromosomes by value, so that later changes to the simulation's own leave the copy as
 * it was, and builds a list of pointers to them for each write.
 */
#include "persistence/PopulationCopy.hpp"

#include "persistence/PopulationFile.hpp"

#include <cassert>
#include <utility>

PopulationCopy::PopulationCopy(int generation, const std::vector<Chromosome*>& population, std::string note)
    : generation(generation)
    , note(std::move(note))
{
    assert(!population.empty());
    chromosomes.reserve(population.size());
    for (const Chromosome* chromosome : population)
        chromosomes.push_back(*chromosome);
}

void PopulationCopy::write(std::ostream& out) const
{
    // The file's writer takes a population as the simulation keeps it, and only reads it.
    std::vector<Chromosome*> population;
    population.reserve(chromosomes.size());
    // The pointers lead into this object's own vector and are needed only during the call below.
    for (const Chromosome& chromosome : chromosomes)
        population.push_back(const_cast<Chromosome*>(&chromosome));
    PopulationFile::write(out, generation, population, note);
}
