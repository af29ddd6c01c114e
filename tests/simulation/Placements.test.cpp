#include "simulation/Simulation.hpp"

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace {

constexpr float frame = 1.0f / 60.0f;

// A populated world whose generation places its ladybugs `placements` times.
class Placements : public testing::Test {
protected:
    explicit Placements()
        : world(4)
    {
    }

    void placeTimes(double placements)
    {
        Rules rules = world.rules();
        rules.search.placements = placements;
        world.applyRules(rules);
        world.populate(5, 10);
    }

    // Half a second of the placement under way, which must not end the generation by itself,
    // then the ladybugs' fitness.
    std::vector<double> runAWhile()
    {
        for (int i = 0; i < 30; ++i) {
            EXPECT_FALSE(world.step(frame).generationEnd) << "step " << i;
        }
        std::vector<double> fitness;
        world.forEachBug([&fitness](const SmartBug& bug) { fitness.push_back(bug.fitness); });
        return fitness;
    }

    // Ends the placement under way with a step of no time, which changes no fitness.
    const StepReport& endPlacement()
    {
        world.endGenerationAtNextStep();
        return world.step(0.0f);
    }

    TestSimulation world;
};

} // namespace

TEST_F(Placements, AGenerationEndsAfterItsLastPlacementWithTheMeanFitness)
{
    placeTimes(2);
    const std::vector<double> first = runAWhile();
    ASSERT_NE(std::count(first.begin(), first.end(), 1.0), static_cast<long>(first.size())) << "the ladybugs scored";

    ASSERT_FALSE(endPlacement().generationEnd);
    EXPECT_EQ(world.generation(), 0);
    std::size_t i = 0;
    world.forEachBug([&](const SmartBug& bug) {
        EXPECT_EQ(bug.earlierFitness, first[i++]) << "the first placement's fitness waits";
        EXPECT_EQ(bug.fitness, 1.0) << "a new placement starts from 1";
        EXPECT_GT(bug.energy, 0.0);
    });

    const std::vector<double> second = runAWhile();
    const StepReport& report = endPlacement();
    ASSERT_TRUE(report.generationEnd);
    EXPECT_EQ(world.generation(), 1);
    std::vector<double> mean;
    for (std::size_t b = 0; b < first.size(); ++b)
        mean.push_back((first[b] + second[b]) / 2.0);
    EXPECT_DOUBLE_EQ(report.generationEnd->averageFitness,
        std::accumulate(mean.begin(), mean.end(), 0.0) / static_cast<double>(mean.size()));
    EXPECT_EQ(report.generationEnd->bestFitness, *std::max_element(mean.begin(), mean.end()));
    EXPECT_EQ(report.generationEnd->generation, 0);
    world.forEachBug([](const SmartBug& bug) { EXPECT_EQ(bug.earlierFitness, 0.0); });
}

TEST_F(Placements, OnePlacementEndsTheGenerationAtOnce)
{
    placeTimes(1);
    const std::vector<double> fitness = runAWhile();
    const StepReport& report = endPlacement();
    ASSERT_TRUE(report.generationEnd);
    EXPECT_EQ(report.generationEnd->bestFitness, *std::max_element(fitness.begin(), fitness.end()));
    world.forEachBug([](const SmartBug& bug) { EXPECT_EQ(bug.earlierFitness, 0.0); });
}

// The statistics of a generation of three placements cover all three: their simulated time adds up.
TEST_F(Placements, TheGenerationsFiguresCoverEveryPlacement)
{
    placeTimes(3);
    for (int placement = 0; placement < 2; ++placement) {
        runAWhile();
        ASSERT_FALSE(endPlacement().generationEnd) << "placement " << placement;
    }
    runAWhile();
    const StepReport& report = endPlacement();
    ASSERT_TRUE(report.generationEnd);
    EXPECT_NEAR(report.generationEnd->simulatedSeconds, 3 * 30 * static_cast<double>(frame), 1e-9);
}

// A ladybug added during the second of two placements went through one: the generation's figures
// count it at its own fitness, not at half of it.
TEST_F(Placements, ALadybugAddedPartwayIsJudgedByThePlacementsItHad)
{
    placeTimes(2);
    std::map<int, double> first;
    runAWhile();
    world.forEachBug([&first](const SmartBug& bug) { first[bug.id] = bug.fitness; });
    ASSERT_FALSE(endPlacement().generationEnd);
    world.addBugs(1);
    runAWhile();
    std::vector<double> mean;
    int latecomers = 0;
    world.forEachBug([&](const SmartBug& bug) {
        const auto earlier = first.find(bug.id);
        if (earlier == first.end()) {
            ++latecomers;
            mean.push_back(bug.fitness);
        } else {
            mean.push_back((earlier->second + bug.fitness) / 2.0);
        }
    });
    ASSERT_EQ(latecomers, 2);
    const StepReport& report = endPlacement();
    ASSERT_TRUE(report.generationEnd);
    EXPECT_DOUBLE_EQ(report.generationEnd->averageFitness,
        std::accumulate(mean.begin(), mean.end(), 0.0) / static_cast<double>(mean.size()));
    EXPECT_EQ(report.generationEnd->bestFitness, *std::max_element(mean.begin(), mean.end()));
    world.forEachBug([](const SmartBug& bug) { EXPECT_EQ(bug.earlierPlacements, 0); });
}
