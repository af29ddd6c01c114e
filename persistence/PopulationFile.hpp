#pragma once

#include "evolution/Chromosome.hpp"
#include "platform/Result.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a population file says, read but not yet applied to a world.
struct PopulationContents {
    /// The last generation number in the file, if any.
    std::optional<int> generation;
    /// One entry per "Chromosome:" line in file order: the gene values its genes line offered,
    /// up to the genome length in force at that point (none before any genome length).
    std::vector<std::vector<double>> chromosomes;
};

/// The plain-text population file: "Generations:", the generation, "Genome length:", the gene
/// count, then "Chromosome: i" and a line of genes for each chromosome.
class PopulationFile {
public:
    /// Writes the file for a non-empty population, numbers in a stream's default format. A
    /// non-empty `note` goes first, as a line of its own that `read` skips: it holds no keyword
    /// and no line break.
    static void write(std::ostream& out, int generation, const std::vector<Chromosome*>& population,
        std::string_view note = {});

    /// Reads a file line by line; the keywords count anywhere in a line. A value that does not
    /// convert or is not finite refuses the whole file, with one line such as "line 6: 'x1' is
    /// not a number".
    static Result<PopulationContents> read(std::istream& in);
};
