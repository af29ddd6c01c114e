#pragma once

#include "evolution/Chromosome.hpp"

#include <iosfwd>
#include <string>
#include <vector>

/// A population's genes copied at one moment, with its generation and the note of its first line,
/// to be written as a population file later or on another thread: the same bytes that
/// `PopulationFile::write` would have written at that moment.
class PopulationCopy {
public:
    /// Copies the chromosomes of `population` (not empty) in their order.
    PopulationCopy(int generation, const std::vector<Chromosome*>& population, std::string note);

    /// Writes the population file (`PopulationFile::write`).
    void write(std::ostream& out) const;

private:
    int generation;
    std::string note;
    std::vector<Chromosome> chromosomes;
};
