#include "lab/GenerationStats.hpp"

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

/// 200 px/s × 1/64 s is 3.125 px, a float exactly: a straight run gains exactly that per step.
constexpr float step = 1.0f / 64.0f;

/// A world of hand-placed actors whose ladybugs report to the statistics, and the record of the
/// first generation that ends.
class GenerationStatsTest : public testing::Test {
protected:
    GenerationStatsTest()
    {
        SmartBug::observer = &stats;
        world.generationEnding = [this]() { record = stats.finish(world); };
    }
    ~GenerationStatsTest() override { SmartBug::observer = nullptr; }

    /// A ladybug facing +x, aimed at its nearest food, whose genes are all 0: both outputs are
    /// 0.5, so it never turns and runs at full speed.
    SmartBug& straightRunner(float x, float y)
    {
        SmartBug& bug = world.addBugAt(x, y);
        std::fill(bug.genes.begin(), bug.genes.end(), 0.0);
        bug.target = world.nearestFood(bug);
        return bug;
    }

    /// Steps until the first generation ends; the number of steps.
    int runGeneration()
    {
        int steps = 0;
        while (!record && steps < 10000) {
            stats.stepped(step);
            world.stepBy(step);
            ++steps;
        }
        return steps;
    }

    TestWorld world;
    GenerationStats stats;
    std::optional<GenerationRecord> record;
};

} // namespace

TEST_F(GenerationStatsTest, ALadybugRunningStraightAtItsFoodHasAPursuitEfficiencyOfExactlyOne)
{
    world.addFoodAt(1000.0f, 500.0f);
    straightRunner(500.0f, 500.0f);
    // Exhausted from the start: it counts in the population and nowhere else.
    world.addBugAt(300.0f, 300.0f, 0.0);

    // 500 px at 3.125 px a step: 153 moves leave 21.875 px, and the 154th step eats the only
    // food, which ends the generation.
    EXPECT_EQ(runGeneration(), 154);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->generation, 0);
    EXPECT_EQ(record->population, 2u);
    EXPECT_EQ(record->foodEaten, 1);
    EXPECT_EQ(record->simulatedSeconds, 154 * 0.015625);
    EXPECT_EQ(record->pursuitEfficiency, 1.0);
    EXPECT_EQ(record->hazardExposure, 0.0);
    // Each move scores the 3.125 px gained times 1/64 s.
    const double runnerFitness = 1.0 + 153 * (3.125 * 0.015625);
    EXPECT_EQ(record->bestFitness, runnerFitness);
    EXPECT_EQ(record->averageFitness, (runnerFitness + 1.0) / 2.0);
}

TEST_F(GenerationStatsTest, ALadybugRunningWithinAHazardsReachIsExposedAllTheTime)
{
    world.addFoodAt(560.0f, 500.0f);
    world.addHazardAt(530.0f, 500.0f);
    SmartBug& runner = straightRunner(500.0f, 500.0f);
    runner.hazard = world.nearestHazard(runner);
    world.addBugAt(300.0f, 300.0f, 0.0);

    // 60 px: 12 moves, all within 100 px of the hazard, then the meal.
    EXPECT_EQ(runGeneration(), 13);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->hazardExposure, 1.0);
    EXPECT_EQ(record->pursuitEfficiency, 1.0);
    EXPECT_EQ(record->foodEaten, 1);
}

TEST_F(GenerationStatsTest, TwoLadybugsAtOneItemInOneStepCountOneItemEaten)
{
    world.addFoodAt(500.0f, 500.0f);
    SmartBug& left = world.addBugAt(490.0f, 500.0f);
    SmartBug& right = world.addBugAt(510.0f, 500.0f);
    Food& food = static_cast<Food&>(*world.actors.find(world.foodIds[0]));
    left.target = right.target = &food;

    EXPECT_EQ(runGeneration(), 1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->foodEaten, 1);
    // Nobody moved: the shares have nothing to be shares of.
    EXPECT_TRUE(std::isnan(record->pursuitEfficiency));
    EXPECT_TRUE(std::isnan(record->hazardExposure));
}

TEST_F(GenerationStatsTest, TheSumsStartAgainForTheNextGeneration)
{
    world.addFoodAt(560.0f, 500.0f);
    straightRunner(500.0f, 500.0f);
    world.addBugAt(300.0f, 300.0f, 0.0);
    runGeneration();
    ASSERT_TRUE(record);

    // Nothing has happened since: an empty generation.
    const GenerationRecord next = stats.finish(world);
    EXPECT_EQ(next.generation, 1);
    EXPECT_EQ(next.foodEaten, 0);
    EXPECT_EQ(next.simulatedSeconds, 0.0);
    EXPECT_TRUE(std::isnan(next.pursuitEfficiency));
}

TEST(GenerationStatsWatching, ChangesNoValueOfTheWorld)
{
    // Two runs of one seeded world with hazards, one watched: every ladybug ends alike to the bit.
    struct Snapshot {
        float x, y, heading;
        double energy, fitness;
    };
    std::vector<Snapshot> runs[2];
    for (int watched = 0; watched < 2; ++watched) {
        TestWorld world(11);
        for (int i = 0; i < 6; ++i)
            world.addFoodAt(300.0f + 200.0f * i, 300.0f + 90.0f * i);
        world.addHazardAt(700.0f, 500.0f);
        world.addHazardAt(1200.0f, 600.0f);
        for (int i = 0; i < 8; ++i)
            world.addBugAt(250.0f + 160.0f * i, 800.0f - 50.0f * i);
        GenerationStats stats;
        if (watched)
            SmartBug::observer = &stats;
        for (int s = 0; s < 2000; ++s)
            world.stepBy(1.0f / 60.0f);
        SmartBug::observer = nullptr;
        ASSERT_GT(world.generation, 0);
        for (const ActorId id : world.bugIds) {
            const auto& bug = static_cast<const SmartBug&>(*world.actors.find(id));
            runs[watched].push_back({bug.sprite.getPosition().x, bug.sprite.getPosition().y, bug.heading,
                bug.energy, bug.fitness});
        }
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        // Field by field: the struct's padding is no value of the world.
        const Snapshot& a = runs[0][i];
        const Snapshot& b = runs[1][i];
        EXPECT_EQ(std::memcmp(&a.x, &b.x, sizeof a.x), 0) << "ladybug " << i;
        EXPECT_EQ(std::memcmp(&a.y, &b.y, sizeof a.y), 0) << "ladybug " << i;
        EXPECT_EQ(std::memcmp(&a.heading, &b.heading, sizeof a.heading), 0) << "ladybug " << i;
        EXPECT_EQ(std::memcmp(&a.energy, &b.energy, sizeof a.energy), 0) << "ladybug " << i;
        EXPECT_EQ(std::memcmp(&a.fitness, &b.fitness, sizeof a.fitness), 0) << "ladybug " << i;
    }
}
