#include "platform/Random.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<int> drawsAfterSeed(Random& random, std::uint32_t seed, int count)
{
    random.seed(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(random.draw());
    return draws;
}

} // namespace

TEST(Random, DrawsCoverZeroTo32767WithBothEnds)
{
    Random random;
    random.seed(1);
    bool sawZero = false;
    bool sawMax = false;
    // Each end turns up once in 32768 draws on average; a million draws meet both many times.
    for (int i = 0; i < 1'000'000; ++i) {
        const int r = random.draw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        sawZero = sawZero || r == 0;
        sawMax = sawMax || r == 32767;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawMax);
}

TEST(Random, SameSeedRepeatsTheSequence)
{
    Random random;
    for (std::uint32_t seed : {0u, 1u, 1234567u, 0xFFFFFFFFu}) {
        const std::vector<int> first = drawsAfterSeed(random, seed, 200);
        random.draw(); // the state moves on before the second seeding
        EXPECT_EQ(drawsAfterSeed(random, seed, 200), first) << "seed " << seed;
    }
}

TEST(Random, DifferentSeedsGiveDifferentSequences)
{
    Random random;
    const std::vector<std::uint32_t> seeds{0u, 1u, 2u, 1234567u, 0xFFFFFFFFu};
    for (std::size_t a = 0; a < seeds.size(); ++a) {
        for (std::size_t b = a + 1; b < seeds.size(); ++b)
            EXPECT_NE(drawsAfterSeed(random, seeds[a], 50), drawsAfterSeed(random, seeds[b], 50))
                << "seeds " << seeds[a] << " and " << seeds[b];
    }
}

TEST(Random, SourcesAreIndependentOfOneAnother)
{
    // Draws from one source leave another's sequence as it was: each simulation has its own.
    Random alone(42);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(alone.draw());
    Random first(42);
    Random second(42);
    std::vector<int> drawn;
    for (int i = 0; i < 20; ++i) {
        second.draw();
        drawn.push_back(first.draw());
    }
    EXPECT_EQ(drawn, expected);
}

TEST(Random, TheSeedsOtherTestsWorkByHandStartWithTheirDraws)
{
    // Worked out once outside the program from the generator (the seed's bits mixed, then
    // state × 1103515245 + 12345 and bits 16..30): placement, the hazard command and breeding
    // tests take these draws as literals, so a changed generator shows here first.
    struct Case {
        std::uint32_t seed;
        std::vector<int> first;
    };
    for (const Case& c : {Case{20240607u, {10085, 1557, 18068, 16204}}, Case{99u, {610, 31503}},
                          Case{3u, {28976, 16541, 22965, 23976, 2834, 16337}}}) {
        Random random;
        EXPECT_EQ(drawsAfterSeed(random, c.seed, static_cast<int>(c.first.size())), c.first) << "seed " << c.seed;
    }
}
