/*
 * Each case's text goes through PopulationFile::read first and the contents it gives through
 * PopulationSummary::of, so the summary is tested on what the reader really delivers, not on
 * contents built by hand.
 */
#include "persistence/PopulationFile.hpp"
#include "persistence/PopulationSummary.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

struct SummaryCase {
    const char* name;
    std::string text;
    bool holdsPopulation;
    std::optional<int> generation;
    std::size_t ladybugs;
};

std::ostream& operator<<(std::ostream& out, const SummaryCase& c)
{
    return out << c.name;
}

class PopulationSummaryOf : public testing::TestWithParam<SummaryCase> {};

TEST_P(PopulationSummaryOf, SaysWhetherAndWhatPopulationAFileHolds)
{
    std::istringstream in(GetParam().text);
    const Result<PopulationContents> read = PopulationFile::read(in);
    ASSERT_TRUE(read.ok()) << read.error();
    const std::optional<PopulationSummary> summary = PopulationSummary::of(read.value());
    ASSERT_EQ(summary.has_value(), GetParam().holdsPopulation);
    // Nothing more can be compared without a summary, and the assertion above has already shown
    // that its absence was expected.
    if (!summary)
        return;
    EXPECT_EQ(summary->generation, GetParam().generation);
    EXPECT_EQ(summary->ladybugs, GetParam().ladybugs);
}

// A generation alone or chromosomes alone are enough for a population; a genome length alone is
// not. Ladybugs are counted by chromosomes, even those with an empty genes line, as the count of 2
// shows.
INSTANTIATE_TEST_SUITE_P(Files, PopulationSummaryOf,
    testing::Values(SummaryCase{"Empty", "", false, std::nullopt, 0},
                    SummaryCase{"OneWord", "hello\n", false, std::nullopt, 0},
                    SummaryCase{"GenomeLengthOnly", "Genome length:\n65\n", false, std::nullopt, 0},
                    SummaryCase{"GenerationOnly", "Generations:\n12\n", true, 12, 0},
                    SummaryCase{"ChromosomesOnly", "Chromosome: 0\n\nChromosome: 1\n\n", true, std::nullopt, 2},
                    SummaryCase{"Whole", "Generations:\n3\nGenome length:\n2\nChromosome: 0\n1 2\nChromosome: 1\n3 4\n"
                                         "Chromosome: 2\n5 6\n", true, 3, 3}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

}
