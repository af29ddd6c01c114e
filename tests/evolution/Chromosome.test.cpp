#include "evolution/Chromosome.hpp"

#include "platform/Random.hpp"

#include <gtest/gtest.h>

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

TEST(Chromosome, RandomGeneIsTheDrawsRemainderBy200InTenthsLess10)
{
    Random random;
    random.seed(11);
    std::vector<int> draws;
    for (int i = 0; i < 1000; ++i)
        draws.push_back(random.draw());

    random.seed(11);
    Chromosome chromosome(0, random);
    for (int r : draws)
        ASSERT_EQ(chromosome.randomGene(random), (r % 200) / 10.0 - 10.0) << "draw " << r;
}

TEST(Chromosome, ConstructionDrawsTheGenesInIndexOrder)
{
    Random random;
    random.seed(7);
    std::vector<double> expected;
    for (int i = 0; i < 65; ++i)
        expected.push_back((random.draw() % 200) / 10.0 - 10.0);
    const int drawAfterGenes = random.draw();

    random.seed(7);
    const Chromosome chromosome(65, random);
    EXPECT_EQ(chromosome.genes, expected);
    EXPECT_EQ(chromosome.fitness, 0.0);
    // Exactly one draw per gene.
    EXPECT_EQ(random.draw(), drawAfterGenes);
}
