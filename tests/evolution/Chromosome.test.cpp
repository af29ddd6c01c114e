/*
 * Checks how a chromosome turns draws of the random source into genes: which values can occur,
 * which gene a given draw yields, and how many draws construction uses. Chosen draws are forced by
 * searching for a seed that produces them first. Chromosomes built with zero genes serve just to
 * call randomGene, so the source under test stays untouched until that call.
 */
#include "evolution/Chromosome.hpp"

#include "platform/Random.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <cmath>
#include <set>
#include <vector>

TEST(Chromosome, RandomGenesAreTheTwoHundredTenthsFromMinus10To9Point9)
{
    Random random;
    random.seed(3);
    Chromosome chromosome(0, random);
    std::set<int> tenths;
    for (int i = 0; i < 200'000; ++i) {
        const double gene = chromosome.randomGene(random);
        // Maps -10.0 to 0 and 9.9 to 199; rounding rather than truncating keeps a binary error
        // just below a whole number from giving the tenth beneath.
        const double scaled = (gene + 10.0) * 10.0;
        const int tenth = static_cast<int>(std::lround(scaled));
        ASSERT_NEAR(scaled, tenth, 1e-9) << gene << " is not a multiple of 0.1";
        ASSERT_GE(tenth, 0) << gene;
        ASSERT_LE(tenth, 199) << gene;
        tenths.insert(tenth);
    }
    EXPECT_EQ(tenths.size(), 200u);
    EXPECT_EQ(*tenths.begin(), 0);    // -10.0
    EXPECT_EQ(*tenths.rbegin(), 199); // 9.9
}

// A source whose next draw is `value`: seeds are tried in turn (one in 32768 fits).
Random sourceDrawingNext(int value)
{
    // Ends only on a match, so `value` must be one that draw() can return, 0 to 32767.
    for (std::uint32_t seed = 1;; ++seed) {
        Random probe(seed);
        // The test spends the probe's first draw, hence a new source from the same seed is
        // returned.
        if (probe.draw() == value)
            return Random(seed);
    }
}

struct GeneCase {
    int draw;
    double gene;
};

class ChromosomeGene : public testing::TestWithParam<GeneCase> {};

TEST_P(ChromosomeGene, IsTheDrawsRemainderBy200InTenthsLess10)
{
    Random random = sourceDrawingNext(GetParam().draw);
    Random unused;
    Chromosome chromosome(0, unused);
    // The tenths are worked in binary: equal to the last bits or nearly.
    EXPECT_DOUBLE_EQ(chromosome.randomGene(random), GetParam().gene);
}

// Draws 0 and 200 share remainder 0; 1234 leaves 34, so 3.4 - 10 = -6.6, and 32767 leaves 167, so
// 6.7.
INSTANTIATE_TEST_SUITE_P(Draws, ChromosomeGene,
                         testing::Values(GeneCase{0, -10.0}, GeneCase{1, -9.9}, GeneCase{100, 0.0},
                                         GeneCase{199, 9.9}, GeneCase{200, -10.0}, GeneCase{1234, -6.6},
                                         GeneCase{32767, 6.7}),
                         [](const testing::TestParamInfo<GeneCase>& info) {
                             return "Draw" + std::to_string(info.param.draw);
                         });

TEST(Chromosome, ConstructionDrawsOneGeneAfterAnotherInIndexOrder)
{
    // The genes are the source's next genes, one draw each, gene 0 first.
    Random random(7);
    Random same(7);
    Random unused;
    std::vector<double> expected;
    for (int i = 0; i < 65; ++i)
        expected.push_back(Chromosome(0, unused).randomGene(same));

    const Chromosome chromosome(65, random);
    EXPECT_EQ(chromosome.genes, expected);
    EXPECT_EQ(chromosome.fitness, 0.0);
    // Equal next draws show that both sources stand at the same place after 65 genes.
    EXPECT_EQ(random.draw(), same.draw()) << "one draw per gene, no more";
}
