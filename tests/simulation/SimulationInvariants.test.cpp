#include "simulation/Simulation.hpp"

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

struct BrokenRule {
    const char* name;
    /// Breaks one rule of a freshly populated world.
    std::function<void(Simulation&)> breakIt;
    /// A part of the violation's description.
    const char* said;
};

std::ostream& operator<<(std::ostream& out, const BrokenRule& rule)
{
    return out << rule.name;
}

class WorldInvariants : public testing::TestWithParam<BrokenRule> {
protected:
    WorldInvariants() { world.populate(); }

    TestSimulation world;
};

} // namespace

TEST(WorldInvariantsKept, ByAnEmptyAPopulatedAndABredWorld)
{
    TestSimulation world;
    EXPECT_EQ(world.invariantViolation(), "");
    world.populate();
    world.addHazard();
    EXPECT_EQ(world.invariantViolation(), "");
    world.ga.epoch();
    EXPECT_EQ(world.invariantViolation(), "");
}

TEST_P(WorldInvariants, AreBrokenBy)
{
    ASSERT_EQ(world.invariantViolation(), "");
    GetParam().breakIt(world);
    const std::string violation = world.invariantViolation();
    EXPECT_NE(violation.find(GetParam().said), std::string::npos) << violation;
#ifndef NDEBUG
    EXPECT_DEATH(world.assertInvariants(), GetParam().said);
#endif
}

INSTANTIATE_TEST_SUITE_P(Rules, WorldInvariants,
    testing::Values(
        BrokenRule{"AChromosomeWithoutItsId", [](Simulation& world) { world.bugIds.pop_back(); }, "20 chromosomes but 19"},
        BrokenRule{"AnOddCount",
            [](Simulation& world) {
                world.addBugs(1);
                world.bugIds.pop_back();
                world.population.pop_back();
            },
            "an odd number of ladybugs: 21"},
        BrokenRule{"FewerThanTheLowerLimit",
            [](Simulation& world) {
                world.bugIds.resize(18);
                world.population.resize(18);
            },
            "fewer ladybugs than the lower limit: 18"},
        BrokenRule{"AnIdListedTwice", [](Simulation& world) { world.bugIds[3] = world.bugIds[4]; }, "is listed twice"},
        BrokenRule{"ALadybugIdNamingFood", [](Simulation& world) { world.bugIds[0] = world.foodIds[0]; },
            "names no ladybug"},
        BrokenRule{"AFoodIdNamingALadybug", [](Simulation& world) { world.foodIds[1] = world.bugIds[0]; },
            "food item id"},
        BrokenRule{"AChromosomeTwice", [](Simulation& world) { world.population[5] = world.population[6]; },
            "stands twice"},
        BrokenRule{"AMissingGene", [](Simulation& world) { world.population[2]->genes.pop_back(); }, "has 64 genes"},
        BrokenRule{"AGeneNotFinite",
            [](Simulation& world) { world.population[7]->genes[9] = std::numeric_limits<double>::quiet_NaN(); },
            "gene 9 of chromosome 7 is not finite"}),
    [](const testing::TestParamInfo<BrokenRule>& info) { return std::string(info.param.name); });
