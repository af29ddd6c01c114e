#include "simulation/Simulation.hpp"

#include "lab/LabRun.hpp"
#include "support/TestWorld.hpp"
#include "support/WorldSnapshot.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// A world that runs ladybugs on threads, and how long to step it.
struct ThreadedWorld {
    const char* name;
    std::function<void(Simulation&)> build;
    int steps;
    float seconds;
    /// The fewest ladybugs that the threaded world hands to its threads.
    std::size_t minThreadedBugs;
};

void PrintTo(const ThreadedWorld& world, std::ostream* os)
{
    *os << world.name;
}

void fromLabOptions(Simulation& world, const LabOptions& options)
{
    LabRun::populate(world, options);
}

/// The lab's crowded world: 2,000 ladybugs, 500 food items, 50 hazards after them.
void crowded(Simulation& world)
{
    LabOptions options;
    options.ladybugs = 2000;
    options.food = 500;
    options.hazards = 50;
    fromLabOptions(world, options);
}

/// Hazards between the ladybugs in id order: ladybugs added after them, as the toolbar adds
/// them, so that the update runs in several groups, each hazard's drain between two of them.
void hazardsAmongLadybugs(Simulation& world)
{
    LabOptions options;
    options.ladybugs = 600;
    options.food = 60;
    options.respawn = true;
    options.hazards = 4;
    fromLabOptions(world, options);
    world.addBugs(300);
    world.addHazard();
    world.addBugs(150);
    world.addHazard();
}

/// A small field crowded round few food items: several ladybugs reach one item in one step, and
/// only the first in id order takes the first bite; generations end often.
void feast(Simulation& world)
{
    LabOptions options;
    options.size = {400, 300};
    options.ladybugs = 800;
    options.food = 6;
    options.hazards = 1;
    options.receptors = LadybugBrain::ReceptorCoding::linear;
    fromLabOptions(world, options);
}

/// The default world, its 20 ladybugs handed to the threads too.
void defaultWorld(Simulation& world)
{
    fromLabOptions(world, LabOptions{});
}

std::string reportBytes(const StepReport& report)
{
    std::string bytes;
    const auto add = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    for (const StepReport::Meal& meal : report.meals) {
        add(meal.bug);
        add(meal.food);
        add(meal.firstBite);
    }
    bytes += '|';
    for (const StepReport::Move& move : report.moves) {
        add(move.bug);
        add(move.gained);
        add(move.nearHazard);
    }
    bytes += '|';
    if (report.generationEnd) {
        add(report.generationEnd->bestFitness);
        add(report.generationEnd->averageFitness);
        add(report.generationEnd->foodEaten);
    }
    return bytes;
}

std::string sensesAndUpdates(const Simulation& world)
{
    std::string bytes;
    world.forEachBug([&bytes](const SmartBug& bug) {
        bytes.append(reinterpret_cast<const char*>(bug.senses.data()), sizeof bug.senses);
        bytes += static_cast<char>(bug.lastUpdate.outcome);
        bytes += static_cast<char>(bug.lastUpdate.firstBite);
    });
    return bytes;
}

class ThreadedStep : public testing::TestWithParam<ThreadedWorld> {};

} // namespace

TEST_P(ThreadedStep, OneAndFourThreadsGiveTheSameWorldAfterEveryStep)
{
    const ThreadedWorld& world = GetParam();
    TestSimulation one(11, {1920, 1080});
    TestSimulation four(11, {1920, 1080});
    world.build(one);
    world.build(four);
    four.setThreads(4);
    // Small groups of ladybugs go to the threads as well: every shape of the update is tried.
    four.setMinThreadedBugs(world.minThreadedBugs);
    ASSERT_EQ(one.threads(), 1);
    ASSERT_EQ(four.threads(), 4);
    ASSERT_EQ(snapshot(one), snapshot(four));

    int sharedBites = 0;
    int generationEnds = 0;
    for (int s = 0; s < world.steps; ++s) {
        const StepReport& a = one.step(world.seconds);
        const StepReport& b = four.step(world.seconds);
        ASSERT_EQ(reportBytes(a), reportBytes(b)) << "step " << s;
        ASSERT_EQ(snapshot(one), snapshot(four)) << "step " << s;
        ASSERT_EQ(sensesAndUpdates(one), sensesAndUpdates(four)) << "step " << s;
        for (const StepReport::Meal& meal : a.meals)
            sharedBites += meal.firstBite ? 0 : 1;
        generationEnds += a.generationEnd ? 1 : 0;
    }
    EXPECT_EQ(simulationState(one), simulationState(four));
    if (std::string(world.name) == "feast") {
        // The fixture shows what it is for: bites shared within a step, and breeding.
        EXPECT_GT(sharedBites, 0);
        EXPECT_GT(generationEnds, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, ThreadedStep,
    testing::Values(ThreadedWorld{"crowded", crowded, 150, 1.0f / 60.0f, 1024},
        ThreadedWorld{"hazardsAmongLadybugs", hazardsAmongLadybugs, 400, 1.0f / 30.0f, 64},
        ThreadedWorld{"feast", feast, 600, 1.0f / 30.0f, 64},
        ThreadedWorld{"defaultWorld", defaultWorld, 2000, 0.1f, 2}),
    [](const testing::TestParamInfo<ThreadedWorld>& info) { return std::string(info.param.name); });

TEST(ThreadedStep, ThreadsCanBeChangedBetweenSteps)
{
    TestSimulation steady(3);
    TestSimulation changing(3);
    crowded(steady);
    crowded(changing);
    const int counts[] = {2, 1, 3, 8, 1, 2};
    for (int s = 0; s < 30; ++s) {
        changing.setThreads(counts[s % 6]);
        ASSERT_EQ(changing.threads(), counts[s % 6]);
        steady.step(1.0f / 60.0f);
        changing.step(1.0f / 60.0f);
        ASSERT_EQ(snapshot(steady), snapshot(changing)) << "step " << s;
    }
}
