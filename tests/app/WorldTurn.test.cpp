#include "app/StepPlan.hpp"
#include "app/World.hpp"

#include "lab/LabRun.hpp"
#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"
#include "support/WorldSnapshot.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Sleep.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double unlimited = std::numeric_limits<double>::infinity();

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

struct LongTurn {
    int speed;
    float seconds;
    std::size_t steps;
};

void PrintTo(const LongTurn& c, std::ostream* os)
{
    *os << "speed " << c.speed << ", " << c.seconds << " s";
}

class WorldLongTurn : public testing::TestWithParam<LongTurn> {};

TEST_P(WorldLongTurn, RunsTheFewestEqualWorldStepsOfAtMostATenthOfASecond)
{
    const LongTurn& c = GetParam();
    TestWorld world;
    world.speed = c.speed;
    const RecordingActor& recorder = addRecorder(world.sim);

    world.stepTurn(c.seconds, unlimited);

    ASSERT_EQ(recorder.updates.size(), c.steps);
    const float length = recorder.updates.front();
    double total = 0.0;
    for (const float update : recorder.updates) {
        EXPECT_TRUE(sameBits(update, length)) << update << " against " << length;
        EXPECT_LE(update, StepPlan::longestStep);
        total += update;
    }
    EXPECT_GT(length * static_cast<float>(c.steps) / static_cast<float>(c.steps - 1), StepPlan::longestStep);
    EXPECT_NEAR(total, static_cast<double>(c.seconds) * c.speed, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Turns, WorldLongTurn,
    testing::Values(LongTurn{16, 1.0f / 60.0f, 3}, LongTurn{1, 0.25f, 3}, LongTurn{16, 0.4f, 64},
        LongTurn{4, 0.3f, 12}, LongTurn{16, 2.0f, 320}));

/// The snapshot hash after each of `turns` turns of a seeded world (5 food items, 20 ladybugs,
/// 2 hazards, as the lab sets it up) at `speed`, each turn given to `turn` with its number. The
/// random source is each world's own.
template <typename Turn>
std::vector<std::size_t> trace(std::uint32_t seed, int speed, int turns, Turn turn, int& generations)
{
    TestWorld world(seed);
    LabOptions options;
    options.hazards = 2;
    LabRun::populate(world.sim, options);
    world.speed = speed;
    std::vector<std::size_t> hashes;
    for (int t = 0; t < turns; ++t) {
        turn(world, t);
        hashes.push_back(std::hash<std::string>()(snapshot(world.sim)));
    }
    generations = world.sim.generation();
    return hashes;
}

/// The number of the first turn after which two traces part, or 0 when they never do.
std::size_t firstParting(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b)
{
    for (std::size_t t = 0; t < a.size() && t < b.size(); ++t)
        if (a[t] != b[t])
            return t + 1;
    return a.size() == b.size() ? 0 : std::min(a.size(), b.size()) + 1;
}

TEST(WorldTurn, ATurnOfATenthOfASecondOrLessIsTheWorldStepOfItsSecondsToTheBit)
{
    // One world stepped as the main loop stepped it before turns were cut, its twin by turns,
    // through hundreds of turns and a few generation ends.
    const float worldTimes[] = {1.0f / 60.0f, 0.0f, 0.1f, 0.004f, 0.0625f, 1.0f / 30.0f};
    for (const int speed : {1, 2, 16}) {
        const auto seconds = [speed, &worldTimes](int t) { return worldTimes[t % 6] / static_cast<float>(speed); };
        int generations = 0;
        const auto stepped = trace(5, speed, 1200, [&](World& world, int t) { world.stepBy(seconds(t)); }, generations);
        const auto turned = trace(5, speed, 1200, [&](World& world, int t) { world.stepTurn(seconds(t)); }, generations);
        EXPECT_EQ(firstParting(stepped, turned), 0u) << "speed " << speed;
        EXPECT_GE(generations, 1) << "speed " << speed;
    }
}

TEST(WorldTurn, EachStepOfALongTurnIsAWholeWorldStep)
{
    // Food eaten, targets chosen and generations ended in each step, as the lab steps the world.
    const StepPlan plan = StepPlan::of(0.25f, 16);
    ASSERT_EQ(plan.count, 40);
    int generations = 0;
    const auto stepped = trace(8, 16, 30, [&](World& world, int) {
        for (int s = 0; s < plan.count; ++s)
            world.stepBy(plan.seconds);
    }, generations);
    const auto turned = trace(8, 16, 30, [](World& world, int) { world.stepTurn(0.25f, unlimited); }, generations);
    EXPECT_EQ(firstParting(stepped, turned), 0u);
    EXPECT_GE(generations, 2);
}

// Takes a tenth of a second of real time in every update.
class SlowActor : public RecordingActor {
public:
    void update(float seconds) override
    {
        RecordingActor::update(seconds);
        sf::sleep(sf::milliseconds(100));
    }
};

TEST(WorldTurn, ATurnSpendsAtMostAQuarterSecondOnItsStepsAndLetsTheWorldFallBehind)
{
    TestWorld world;
    world.speed = 16;
    auto slow = std::make_unique<SlowActor>();
    const SlowActor& actor = *slow;
    world.sim.addActor(std::move(slow));

    world.stepTurn(1.0f);

    // 160 steps planned; after two tenths of a second a third would end beyond the quarter.
    ASSERT_GE(actor.updates.size(), 1u);
    EXPECT_LE(actor.updates.size(), 2u);
    for (const float update : actor.updates)
        EXPECT_FLOAT_EQ(update, 0.1f);
}

TEST(WorldTurn, ATurnCutShortByItsBudgetSaysTheWorldLagsAndAWholeTurnThatItDoesNot)
{
    TestWorld world;
    world.populate();
    world.speed = 16;
    EXPECT_FALSE(world.lagging());
    // 160 steps planned and no time for any but the first.
    world.stepTurn(1.0f, 0.0);
    EXPECT_TRUE(world.lagging());
    world.stepTurn(0.25f, unlimited);
    EXPECT_FALSE(world.lagging());
    // 0.08 world seconds: one step, which always runs, is the whole turn.
    world.stepTurn(0.005f, 0.0);
    EXPECT_FALSE(world.lagging());
}

}
