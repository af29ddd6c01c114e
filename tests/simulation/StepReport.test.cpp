#include "simulation/StepReport.hpp"

#include "support/AppTesting.hpp"
#include "support/GeneTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

/// 200 px/s × 1/64 s is 3.125 px, a float exactly: a straight run gains exactly that per step.
constexpr float step = 1.0f / 64.0f;

/// A world of hand-placed actors, and the figures of the first generation that ends as its step
/// reports give them.
class GenerationFiguresTest : public testing::Test {
protected:
    /// A ladybug facing +x, aimed at `food`, whose genes are all 0: both outputs are 0.5, so it
    /// never turns and runs at full speed.
    SmartBug& straightRunner(float x, float y, Food& food)
    {
        SmartBug& bug = world.addBugAt(x, y);
        bug.genes = straightOnGenes();
        bug.target = &food;
        return bug;
    }

    /// Steps until the first generation ends; the number of steps.
    int runGeneration()
    {
        int steps = 0;
        while (!record && steps < 10000) {
            record = world.step(step).generationEnd;
            ++steps;
        }
        return steps;
    }

    TestSimulation world;
    std::optional<GenerationRecord> record;
};

} // namespace

TEST_F(GenerationFiguresTest, ALadybugRunningStraightAtItsFoodHasAPursuitEfficiencyOfExactlyOne)
{
    straightRunner(500.0f, 500.0f, world.addFoodAt(1000.0f, 500.0f));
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

TEST_F(GenerationFiguresTest, ALadybugRunningWithinAHazardsReachIsExposedAllTheTime)
{
    Food& food = world.addFoodAt(560.0f, 500.0f);
    Hazard& hazard = world.addHazardAt(530.0f, 500.0f);
    SmartBug& runner = straightRunner(500.0f, 500.0f, food);
    runner.hazard = &hazard;
    world.addBugAt(300.0f, 300.0f, 0.0);

    // 60 px: 12 moves, all within 100 px of the hazard, then the meal.
    EXPECT_EQ(runGeneration(), 13);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->hazardExposure, 1.0);
    EXPECT_EQ(record->pursuitEfficiency, 1.0);
    EXPECT_EQ(record->foodEaten, 1);
}

TEST_F(GenerationFiguresTest, TwoLadybugsAtOneItemInOneStepCountOneItemEaten)
{
    Food& food = world.addFoodAt(500.0f, 500.0f);
    SmartBug& left = world.addBugAt(490.0f, 500.0f);
    SmartBug& right = world.addBugAt(510.0f, 500.0f);
    left.target = right.target = &food;

    EXPECT_EQ(runGeneration(), 1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->foodEaten, 1);
    // Nobody moved: the shares have nothing to be shares of.
    EXPECT_TRUE(std::isnan(record->pursuitEfficiency));
    EXPECT_TRUE(std::isnan(record->hazardExposure));
}

TEST_F(GenerationFiguresTest, TheSumsStartAgainForTheNextGeneration)
{
    SmartBug& runner = straightRunner(500.0f, 500.0f, world.addFoodAt(560.0f, 500.0f));
    SmartBug& resting = world.addBugAt(300.0f, 300.0f, 0.0);
    runGeneration();
    ASSERT_TRUE(record);

    // With every ladybug exhausted, the next step of no time ends an empty generation.
    runner.energy = 0.0;
    resting.energy = 0.0;
    const std::optional<GenerationRecord> next = world.step(0.0f).generationEnd;
    ASSERT_TRUE(next);
    EXPECT_EQ(next->generation, 1);
    EXPECT_EQ(next->foodEaten, 0);
    EXPECT_EQ(next->simulatedSeconds, 0.0);
    EXPECT_TRUE(std::isnan(next->pursuitEfficiency));
}


TEST_F(GenerationFiguresTest, TheReportNamesWhoAteWhatAndWhoMovedHowFar)
{
    Food& near = world.addFoodAt(500.0f, 500.0f);
    Food& far = world.addFoodAt(1500.0f, 500.0f);
    SmartBug& eater = world.addBugAt(510.0f, 500.0f);
    eater.target = &near;
    SmartBug& runner = straightRunner(1000.0f, 500.0f, far);
    SmartBug& resting = world.addBugAt(300.0f, 300.0f, 0.0);
    resting.target = &near;

    const StepReport& report = world.step(step);
    EXPECT_EQ(report.seconds, step);
    ASSERT_EQ(report.meals.size(), 1u);
    EXPECT_EQ(report.meals[0].bug, eater.id);
    EXPECT_EQ(report.meals[0].food, near.id);
    EXPECT_TRUE(report.meals[0].firstBite);
    ASSERT_EQ(report.moves.size(), 1u);
    EXPECT_EQ(report.moves[0].bug, runner.id);
    EXPECT_EQ(report.moves[0].gained, 3.125);
    EXPECT_FALSE(report.moves[0].nearHazard);
    EXPECT_FALSE(report.generationEnd);
    EXPECT_FALSE(report.checkpoint);

    // The next step starts a report of its own.
    runner.hazard = &world.addHazardAt(1100.0f, 500.0f);
    const StepReport& next = world.step(step);
    EXPECT_TRUE(next.meals.empty());
    ASSERT_EQ(next.moves.size(), 2u);
    EXPECT_TRUE(next.moves[1].nearHazard);
}
