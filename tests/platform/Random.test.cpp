#include "platform/Random.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<int> drawsAfterSeed(std::uint32_t seed, int count)
{
    Random::seed(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(Random::draw());
    return draws;
}

} // namespace

TEST(Random, DrawsCoverZeroTo32767WithBothEnds)
{
    Random::seed(1);
    bool sawZero = false;
    bool sawMax = false;
    // Each end turns up once in 32768 draws on average; a million draws meet both many times.
    for (int i = 0; i < 1'000'000; ++i) {
        const int r = Random::draw();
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
    for (std::uint32_t seed : {0u, 1u, 1234567u, 0xFFFFFFFFu}) {
        const std::vector<int> first = drawsAfterSeed(seed, 200);
        Random::draw(); // the state moves on before the second seeding
        EXPECT_EQ(drawsAfterSeed(seed, 200), first) << "seed " << seed;
    }
}

TEST(Random, DifferentSeedsGiveDifferentSequences)
{
    const std::vector<std::uint32_t> seeds{0u, 1u, 2u, 1234567u, 0xFFFFFFFFu};
    for (std::size_t a = 0; a < seeds.size(); ++a) {
        for (std::size_t b = a + 1; b < seeds.size(); ++b)
            EXPECT_NE(drawsAfterSeed(seeds[a], 50), drawsAfterSeed(seeds[b], 50))
                << "seeds " << seeds[a] << " and " << seeds[b];
    }
}
