/*
 * Counts chromosomes without looking at their genes; a generation alone still makes a population,
 * of 0 ladybugs.
 */
#include "persistence/PopulationSummary.hpp"

std::optional<PopulationSummary> PopulationSummary::of(const PopulationContents& contents)
{
    if (!contents.generation && contents.chromosomes.empty())
        return std::nullopt;
    PopulationSummary summary;
    summary.generation = contents.generation;
    summary.ladybugs = contents.chromosomes.size();
    return summary;
}
