#pragma once

#include "persistence/PopulationFile.hpp"

#include <cstddef>
#include <optional>

/// What a population file holds, in brief: its generation and its number of chromosomes (one
/// ladybug each). A file with neither a generation line nor a chromosome holds no population.
class PopulationSummary {
public:
    /// Why a file that holds no population is refused, the end of the one line that says so.
    static constexpr const char* noPopulation = "it holds no population (no generation and no chromosome)";

    /// The summary of what a file read; none when it holds no population.
    static std::optional<PopulationSummary> of(const PopulationContents& contents);

    /// The file's last generation number, if it has one.
    std::optional<int> generation;
    /// The "Chromosome:" entries of the file.
    std::size_t ladybugs = 0;
};
