/*
 * Presses the toolbar's commands through World's handlers and checks what the window program then
 * shows or stores. The elite tests read back the sprite colours of the field view, with the
 * simulation's population order as the measure of who belongs to the elite. The flag tests run one
 * table of commands through a shared body that sets a flag, uses the command several times and
 * compares the values seen. Each test builds its own TestWorld, so no flag or rule carries over.
 */
#include "app/World.hpp"

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// What the toolbar's commands do to the simulation is the simulation's own (tests/simulation/
// Commands); here what they do to the window program: the elite view and the flags.

namespace {

// SFML multiplies a sprite's texture by its colour, so white leaves the picture as it is and the
// alpha alone tells the two apart: 51 of 255 is one fifth.
const sf::Color opaque(255, 255, 255, 255);
const sf::Color faint(255, 255, 255, 51);

/// The colour the window draws a ladybug in.
sf::Color shownColour(const World& world, const Actor& bug)
{
    return world.fieldView().actorPainter().spriteOf(bug).getColor();
}

void setElitism(World& world, double rate)
{
    // Applies a changed copy of the whole rule set, so the other rules keep the values they had.
    Rules rules = world.sim.rules();
    rules.elitismRate = rate;
    world.sim.applyRules(rules);
}

struct EliteCase {
    const char* name;
    int pairs;
    double rate;
    // Ladybugs expected opaque out of 2 * pairs, counted from the front of the population.
    std::size_t opaqueCount;
};

std::ostream& operator<<(std::ostream& out, const EliteCase& c)
{
    return out << c.name;
}

class ToolbarEliteOnly : public testing::TestWithParam<EliteCase> {};

TEST_P(ToolbarEliteOnly, ShowsTheFirstOfThePopulationOpaqueAndTheRestFaint)
{
    const EliteCase& c = GetParam();
    TestWorld world;
    // Pointers rather than values: the fitness set further down must reach the world's own
    // ladybugs.
    std::vector<SmartBug*> bugs;
    for (int i = 0; i < 2 * c.pairs; ++i)
        bugs.push_back(&world.addBugAt(100.0f + 50.0f * static_cast<float>(i), 500.0f));
    // Population order, not id order, decides: the newest are the fittest, and breeding puts them
    // first.
    for (std::size_t i = 0; i < bugs.size(); ++i)
        bugs[i]->fitness = 1.0 + static_cast<double>(i);
    // Breeding runs at one half whatever the case's rate, so every case starts from the same kind
    // of reordered population.
    setElitism(world, 0.5);
    world.sim.endGenerationAtNextStep();
    // A step of no time is enough to end the generation asked for above.
    world.sim.step(0.0f);
    // If both orders were equal, a view that picked the elite by id would pass as well.
    ASSERT_NE(world.sim.population().ids(), bugIdsOf(world.sim));
    // Must come before the command below, which colours the ladybugs by the rate in force.
    setElitism(world, c.rate);

    world.onEliteOnly();
    ASSERT_TRUE(world.hideNonElite);
    std::size_t rank = 0;
    for (const SmartBug& bug : world.sim.population()) {
        // With 20 ladybugs at 0.2, ranks 0 to 3 are opaque and 4 to 19 faint.
        EXPECT_EQ(shownColour(world, bug), rank < c.opaqueCount ? opaque : faint) << "position " << rank;
        ++rank;
    }

    world.onEliteOnly();
    ASSERT_FALSE(world.hideNonElite);
    world.sim.forEachBug([&](const SmartBug& bug) { EXPECT_EQ(shownColour(world, bug), opaque) << "ladybug " << bug.id; });
}

// The share is taken of the whole population and comes out even: 30 * 0.1 = 3 gives 4, 20 * 0.99 =
// 19.8 gives 20, while 20 * 0.01 = 0.2 gives none.
INSTANTIATE_TEST_SUITE_P(Commands, ToolbarEliteOnly,
                         testing::Values(EliteCase{"TwentyAtOneFifth", 10, 0.2, 4},
                                         EliteCase{"TwentyAtOnePercent", 10, 0.01, 0},
                                         EliteCase{"ThirtyAtOneTenthRoundsUpToEven", 15, 0.1, 4},
                                         EliteCase{"TwentyAtNinetyNinePercentIsEveryone", 10, 0.99, 20}),
                         [](const testing::TestParamInfo<EliteCase>& info) { return info.param.name; });

TEST(ToolbarCommands, NewLadybugsStartOpaqueWhileEliteOnlyIsOn)
{
    TestWorld world;
    world.sim.addBugs(10);
    // One percent of the twenty ladybugs makes an elite of none, so all of the old ones turn faint
    // and an opaque one can only be new.
    setElitism(world, 0.01);
    world.onEliteOnly();
    world.onMoreBugs();
    // The command adds one pair at the end, so positions 20 and 21 are new and 19 is the last old
    // one.
    ASSERT_EQ(world.sim.population().size(), 22u);
    EXPECT_EQ(shownColour(world, world.sim.population()[20]), opaque);
    EXPECT_EQ(shownColour(world, world.sim.population()[21]), opaque);
    EXPECT_EQ(shownColour(world, world.sim.population()[19]), faint);
}

struct FlagCase {
    const char* name;
    // A pointer to member, so that one test body can call any of the commands.
    void (World::*command)();
    /// The flag the command flips, in the program or its simulation.
    std::function<bool(const World&)> flag;
    /// Sets the flag before the first use.
    std::function<void(World&, bool)> set;
    bool start;
    // Expected value after each use; its length also sets how many times the command runs.
    std::vector<bool> after;
};

std::ostream& operator<<(std::ostream& out, const FlagCase& c)
{
    return out << c.name;
}

class ToolbarFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(ToolbarFlags, EachUseSetsTheFlagAsExpected)
{
    const FlagCase& c = GetParam();
    TestWorld world;
    c.set(world, c.start);
    // Shows that the setter and the reader of the case mean the same flag before the command is
    // judged.
    ASSERT_EQ(c.flag(world), c.start);
    std::vector<bool> seen;
    for (std::size_t i = 0; i < c.after.size(); ++i) {
        (world.*c.command)();
        seen.push_back(c.flag(world));
    }
    EXPECT_EQ(seen, c.after);
}

// Three of the commands flip their flag. Exit only clears its own, so a second use must leave it
// false instead of starting the run again.
INSTANTIATE_TEST_SUITE_P(
    Commands, ToolbarFlags,
    testing::Values(FlagCase{"PlayPauseFlips", &World::onPlayPause, [](const World& w) { return w.paused; },
                             [](World& w, bool on) { w.paused = on; }, false, {true, false, true}},
                    FlagCase{"RespawnFoodFlips", &World::onRespawnFood, [](const World& w) { return w.sim.respawnsFood(); },
                             [](World& w, bool on) { w.sim.setRespawnFood(on); }, false, {true, false, true}},
                    FlagCase{"EliteOnlyFlips", &World::onEliteOnly, [](const World& w) { return w.hideNonElite; },
                             [](World& w, bool on) { w.hideNonElite = on; }, false, {true, false}},
                    FlagCase{"ExitClearsRunning", &World::onExit, [](const World& w) { return w.running; },
                             [](World& w, bool on) { w.running = on; }, true, {false, false}}),
    [](const testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

} // namespace
