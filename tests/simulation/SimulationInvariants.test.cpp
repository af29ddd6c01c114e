/*
 * Holds the rules for a simulation's lists against lists that keep them and lists that break them.
 * Lists builds a small sound set by hand, a BrokenRule damages a fresh one in one way, and the
 * description that InvariantCheck returns must contain the words of that rule; an empty
 * description means that nothing is broken. The same check is also asked through a whole
 * simulation, before and after a generation is bred and after a gene is spoiled.
 */
#include "simulation/InvariantCheck.hpp"
#include "simulation/Simulation.hpp"

#include "support/GeneTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

/// The lists of a simulation of 5 food items, 20 ladybugs and a hazard, held here so that a
/// test may break them as no command of the simulation can.
struct Lists {
    // The registry owns the actors and the lists hold plain pointers to them, so each pointer is
    // noted before its owner is moved away. Every ladybug goes into both bugs and population, as a
    // SmartBug is also a Chromosome.
    Lists()
    {
        for (int i = 0; i < 5; ++i) {
            auto item = std::make_unique<Food>();
            food.push_back(item.get());
            actors.add(std::move(item));
        }
        for (int i = 0; i < 20; ++i) {
            auto bug = std::make_unique<SmartBug>(shared, random);
            bugs.push_back(bug.get());
            population.push_back(bug.get());
            actors.add(std::move(bug));
        }
        auto hazard = std::make_unique<Hazard>(settings::hazardDrainRate);
        hazards.push_back(hazard.get());
        actors.add(std::move(hazard));
    }

    std::string violation() const
    {
        // The check is put together at each call, so it sees what a test has changed since.
        return InvariantCheck{actors, food, bugs, hazards, population, settings::minBugCount, networkGeneCount}
            .violation();
    }

    LadybugBrain shared;
    Random random{1};
    ActorRegistry actors;
    std::vector<Food*> food;
    std::vector<SmartBug*> bugs;
    std::vector<Hazard*> hazards;
    std::vector<Chromosome*> population;
    /// Actors that the registry does not hold.
    std::deque<SmartBug> strayBugs;
    // A deque does not move its elements when one is added at the end, so pointers to them stay
    // good.
    std::deque<Food> strayFood;
};

struct BrokenRule {
    // Becomes part of the test's name, so it must hold no spaces and differ from the others.
    const char* name;
    /// Breaks one rule of the lists.
    std::function<void(Lists&)> breakIt;
    /// A part of the violation's description.
    const char* said;
};

std::ostream& operator<<(std::ostream& out, const BrokenRule& rule)
{
    return out << rule.name;
}

class InvariantsBroken : public testing::TestWithParam<BrokenRule> {};

} // namespace

TEST(InvariantsKept, ByAnEmptyAPopulatedAndABredSimulation)
{
    TestSimulation world;
    EXPECT_EQ(world.invariantViolation(), "");
    world.populate();
    world.addHazard();
    EXPECT_EQ(world.invariantViolation(), "");
    world.endGenerationAtNextStep();
    // Asserted, so that the next check is surely of a simulation that has bred.
    ASSERT_TRUE(world.step(0.0f).generationEnd);
    EXPECT_EQ(world.invariantViolation(), "");
    EXPECT_TRUE(world.removeBugs() || world.ladybugCount() == settings::minBugCount);
    EXPECT_EQ(world.invariantViolation(), "");
}

TEST(InvariantsKept, ByTheListsAsMade)
{
    EXPECT_EQ(Lists().violation(), "");
}

TEST_P(InvariantsBroken, AreNamed)
{
    Lists lists;
    GetParam().breakIt(lists);
    const std::string violation = lists.violation();
    EXPECT_NE(violation.find(GetParam().said), std::string::npos) << violation;
}

INSTANTIATE_TEST_SUITE_P(Rules, InvariantsBroken,
    testing::Values(
        BrokenRule{"AChromosomeWithoutItsLadybug", [](Lists& lists) { lists.bugs.pop_back(); },
            "20 chromosomes but 19 ladybugs"},
        BrokenRule{"AnOddCount",
            [](Lists& lists) {
                // Both lists lose the ladybug, so the counts still agree and the mismatch of the
                // first case does not arise.
                lists.bugs.pop_back();
                lists.population.pop_back();
            },
            "an odd number of ladybugs: 19"},
        BrokenRule{"FewerThanTheLowerLimit",
            [](Lists& lists) {
                // 18 is even and the counts agree, so neither of the two rules above is broken.
                lists.bugs.resize(18);
                lists.population.resize(18);
            },
            "fewer ladybugs than the lower limit: 18"},
        BrokenRule{"ALadybugListedTwice", [](Lists& lists) { lists.bugs[3] = lists.bugs[4]; }, "is listed twice"},
        BrokenRule{"ALadybugOutsideTheRegistry",
            [](Lists& lists) {
                lists.strayBugs.emplace_back(lists.shared, lists.random);
                lists.bugs[0] = &lists.strayBugs.back();
            },
            "ladybug 0 is not registered under its id"},
        BrokenRule{"AFoodItemUnderAnotherId",
            [](Lists& lists) {
                lists.strayFood.emplace_back();
                // The id does lead to an actor in the registry, but to food[2], so the check must
                // compare the actors and not just find the id.
                lists.strayFood.back().id = lists.food[2]->id;
                lists.food[1] = &lists.strayFood.back();
            },
            "food item 1 is not registered under its id"},
        BrokenRule{"AChromosomeTwice", [](Lists& lists) { lists.population[5] = lists.population[6]; },
            "stands twice"},
        BrokenRule{"AChromosomeOfAnUnlistedLadybug",
            [](Lists& lists) {
                lists.strayBugs.emplace_back(lists.shared, lists.random);
                lists.population[5] = &lists.strayBugs.back();
            },
            "chromosome 5 belongs to no listed ladybug"},
        BrokenRule{"AMissingGene", [](Lists& lists) { lists.population[2]->genes.pop_back(); }, "has 64 genes"},
        BrokenRule{"AGeneNotFinite",
            [](Lists& lists) { lists.population[7]->genes[9] = std::numeric_limits<double>::quiet_NaN(); },
            "gene 9 of chromosome 7 is not finite"}),
    [](const testing::TestParamInfo<BrokenRule>& info) { return std::string(info.param.name); });

TEST(InvariantsBrokenInASimulation, AreNamedAndStopADebugBuild)
{
    TestSimulation world;
    world.populate();
    // A ladybug placed by hand leaves the count odd until another joins it.
    SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    EXPECT_EQ(world.invariantViolation(), "an odd number of ladybugs: 21");
    world.addBugAt(600.0f, 500.0f);
    EXPECT_EQ(world.invariantViolation(), "");
    bug.genes[4] = std::numeric_limits<double>::infinity();
    // Chromosomes count from 0: the 20 of populate are 0 to 19, and the first one added by hand is
    // 20.
    EXPECT_EQ(world.invariantViolation(), "gene 4 of chromosome 20 is not finite");
#ifndef NDEBUG
    EXPECT_DEATH(world.assertInvariants(), "gene 4 of chromosome 20 is not finite");
#endif
}
