#include "app/World.hpp"

#include "platform/Random.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

const sf::Color opaque(255, 255, 255, 255);
const sf::Color faint(255, 255, 255, 51);

/// The colour the window draws a ladybug in.
sf::Color shownColour(const World& world, const Actor& bug)
{
    return world.actorPainter.spriteOf(bug).getColor();
}

// The registry and the id lists agree: every listed id is a live actor of its kind, nothing else is
// registered, and the ladybugs of bugIds are exactly those of population.
void expectConsistent(const World& world)
{
    for (ActorId id : world.sim.foodIds)
        EXPECT_NE(dynamic_cast<Food*>(world.sim.actors.find(id)), nullptr) << "food " << id;
    for (ActorId id : world.sim.hazardIds)
        EXPECT_NE(dynamic_cast<Hazard*>(world.sim.actors.find(id)), nullptr) << "hazard " << id;
    std::set<const Chromosome*> listed;
    for (ActorId id : world.sim.bugIds) {
        auto* bug = dynamic_cast<SmartBug*>(world.sim.actors.find(id));
        EXPECT_NE(bug, nullptr) << "ladybug " << id;
        listed.insert(bug);
    }
    EXPECT_EQ(world.sim.actors.entries.size(), world.sim.foodIds.size() + world.sim.bugIds.size() + world.sim.hazardIds.size());
    EXPECT_EQ(listed, std::set<const Chromosome*>(world.sim.population.begin(), world.sim.population.end()));
    EXPECT_EQ(listed.size(), world.sim.population.size());
}

enum class Kind { Food, Bugs, Hazards };

struct CountCase {
    const char* name;
    void (World::*command)();
    Kind kind;
    std::size_t before;
    std::size_t after;
};

std::ostream& operator<<(std::ostream& out, const CountCase& c)
{
    return out << c.name;
}

std::size_t countOf(const World& world, Kind kind)
{
    switch (kind) {
    case Kind::Food:
        return world.sim.foodIds.size();
    case Kind::Bugs:
        return world.sim.bugIds.size();
    case Kind::Hazards:
        return world.sim.hazardIds.size();
    }
    return 0;
}

class ToolbarCommandCounts : public testing::TestWithParam<CountCase> {};

TEST_P(ToolbarCommandCounts, KeepTheLimitsAndTheIdListsWhole)
{
    const CountCase& c = GetParam();
    TestWorld world;
    // A few of each kind besides the one counted, spread over the field.
    for (int i = 0; i < (c.kind == Kind::Food ? static_cast<int>(c.before) : 5); ++i)
        world.addFoodAt(200.0f + 250.0f * static_cast<float>(i), 300.0f + 20.0f * static_cast<float>(i));
    for (int i = 0; i < (c.kind == Kind::Bugs ? static_cast<int>(c.before) : 20); ++i)
        world.addBugAt(250.0f + 60.0f * static_cast<float>(i), 700.0f);
    for (int i = 0; i < (c.kind == Kind::Hazards ? static_cast<int>(c.before) : 1); ++i)
        world.addHazardAt(1800.0f - 300.0f * static_cast<float>(i), 100.0f);
    ASSERT_EQ(countOf(world, c.kind), c.before);

    (world.*c.command)();

    EXPECT_EQ(countOf(world, c.kind), c.after);
    expectConsistent(world);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ToolbarCommandCounts,
    testing::Values(CountCase{"LessFoodAtFive", &World::onLessFood, Kind::Food, 5, 5},
                    CountCase{"LessFoodFromSix", &World::onLessFood, Kind::Food, 6, 5},
                    CountCase{"LessFoodFromNine", &World::onLessFood, Kind::Food, 9, 8},
                    CountCase{"MoreFood", &World::onMoreFood, Kind::Food, 5, 6},
                    CountCase{"LessBugsAtTwenty", &World::onLessBugs, Kind::Bugs, 20, 20},
                    CountCase{"LessBugsAtTwentyOne", &World::onLessBugs, Kind::Bugs, 21, 21},
                    CountCase{"LessBugsFromTwentyTwo", &World::onLessBugs, Kind::Bugs, 22, 20},
                    CountCase{"LessBugsFromTwentySix", &World::onLessBugs, Kind::Bugs, 26, 24},
                    CountCase{"MoreBugs", &World::onMoreBugs, Kind::Bugs, 20, 22},
                    CountCase{"LessHazardsAtNone", &World::onLessHazards, Kind::Hazards, 0, 0},
                    CountCase{"LessHazardsFromOne", &World::onLessHazards, Kind::Hazards, 1, 0},
                    CountCase{"LessHazardsFromThree", &World::onLessHazards, Kind::Hazards, 3, 2},
                    CountCase{"MoreHazardsFromNone", &World::onMoreHazards, Kind::Hazards, 0, 1}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(ToolbarCommands, FoodAndHazardsGoNewestFirst)
{
    TestWorld world;
    for (int i = 0; i < 8; ++i)
        world.addFoodAt(300.0f + 100.0f * static_cast<float>(i), 500.0f);
    for (int i = 0; i < 3; ++i)
        world.addHazardAt(300.0f + 100.0f * static_cast<float>(i), 200.0f);
    const std::vector<ActorId> food = world.sim.foodIds;
    const std::vector<ActorId> hazards = world.sim.hazardIds;
    // Hidden and eaten items go like any other.
    static_cast<Food*>(world.sim.actors.find(food[7]))->eaten = true;
    static_cast<Food*>(world.sim.actors.find(food[7]))->visible = false;

    for (std::size_t left = 7; left >= 5; --left) {
        world.onLessFood();
        EXPECT_EQ(world.sim.foodIds, std::vector<ActorId>(food.begin(), food.begin() + static_cast<long>(left)));
        EXPECT_EQ(world.sim.actors.find(food[left]), nullptr);
    }
    world.onLessFood();
    EXPECT_EQ(world.sim.foodIds.size(), 5u);

    for (std::size_t left = 3; left-- > 0;) {
        world.onLessHazards();
        EXPECT_EQ(world.sim.hazardIds, std::vector<ActorId>(hazards.begin(), hazards.begin() + static_cast<long>(left)));
        EXPECT_EQ(world.sim.actors.find(hazards[left]), nullptr);
    }
    EXPECT_EQ(world.sim.actors.entries.size(), 5u);
}

TEST(ToolbarCommands, LessBugsRemovesTheLastTwoOfThePopulation)
{
    TestWorld world;
    std::vector<SmartBug*> bugs;
    for (int i = 0; i < 24; ++i)
        bugs.push_back(&world.addBugAt(200.0f + 60.0f * static_cast<float>(i), 500.0f));
    const std::vector<ActorId> ids = world.sim.bugIds;
    // Breeding leaves the population in another order than bugIds: here the reverse, so that the
    // two to go are the two oldest ladybugs.
    std::reverse(world.sim.population.begin(), world.sim.population.end());
    const std::vector<Chromosome*> kept(world.sim.population.begin(), world.sim.population.end() - 2);

    world.onLessBugs();

    EXPECT_EQ(world.sim.population, kept);
    EXPECT_EQ(world.sim.bugIds, std::vector<ActorId>(ids.begin() + 2, ids.end()));
    EXPECT_EQ(world.sim.actors.find(ids[0]), nullptr);
    EXPECT_EQ(world.sim.actors.find(ids[1]), nullptr);
    EXPECT_EQ(world.sim.population.capacity(), world.sim.population.size());
    expectConsistent(world);

    // Ladybugs appended since stand last and go first.
    world.sim.addBugs(1);
    const std::vector<ActorId> withNew = world.sim.bugIds;
    world.onLessBugs();
    EXPECT_EQ(world.sim.population, kept);
    EXPECT_EQ(world.sim.bugIds, std::vector<ActorId>(withNew.begin(), withNew.end() - 2));
    expectConsistent(world);
}

TEST(ToolbarCommands, LessFoodRetargetsOnlyLadybugsThatLostTheirTargetOrHadNone)
{
    TestWorld world;
    Food& f0 = world.addFoodAt(1500.0f, 900.0f);
    Food& f1 = world.addFoodAt(200.0f, 150.0f);
    Food& f2 = world.addFoodAt(900.0f, 500.0f);
    Food& f3 = world.addFoodAt(400.0f, 400.0f);
    Food& f4 = world.addFoodAt(1700.0f, 200.0f);
    Food& newest = world.addFoodAt(110.0f, 100.0f);
    f1.eaten = true;

    SmartBug& hadRemoved = world.addBugAt(100.0f, 100.0f);
    hadRemoved.target = &newest;
    SmartBug& hadNone = world.addBugAt(1000.0f, 520.0f);
    SmartBug& hadOther = world.addBugAt(450.0f, 450.0f);
    hadOther.target = &f0;
    SmartBug& exhausted = world.addBugAt(1650.0f, 250.0f, 0.0);
    exhausted.target = &newest;

    world.onLessFood();

    // Nearest uneaten items, worked out from the positions: f1 is eaten, so (100, 100) gets f3.
    EXPECT_EQ(hadRemoved.target, &f3);
    EXPECT_EQ(hadNone.target, &f2);
    EXPECT_EQ(hadOther.target, &f0);
    EXPECT_EQ(exhausted.target, &f4);
}

TEST(ToolbarCommands, LessHazardsRelinksOnlyLadybugsOfTheRemovedHazard)
{
    TestWorld world;
    Hazard& h0 = world.addHazardAt(300.0f, 300.0f);
    Hazard& h1 = world.addHazardAt(1500.0f, 800.0f);
    Hazard& h2 = world.addHazardAt(320.0f, 320.0f);

    SmartBug& nearNewest = world.addBugAt(310.0f, 310.0f);
    nearNewest.hazard = &h2;
    SmartBug& exhausted = world.addBugAt(1400.0f, 790.0f, 0.0);
    exhausted.hazard = &h2;
    SmartBug& other = world.addBugAt(330.0f, 330.0f);
    other.hazard = &h1;
    SmartBug& none = world.addBugAt(1000.0f, 100.0f);

    world.onLessHazards();
    EXPECT_EQ(nearNewest.hazard, &h0);
    EXPECT_EQ(exhausted.hazard, &h1);
    EXPECT_EQ(other.hazard, &h1);
    EXPECT_EQ(none.hazard, nullptr);

    world.onLessHazards();
    EXPECT_EQ(nearNewest.hazard, &h0);
    EXPECT_EQ(exhausted.hazard, &h0);
    EXPECT_EQ(other.hazard, &h0);

    world.onLessHazards();
    for (const SmartBug* bug : {&nearNewest, &exhausted, &other, &none})
        EXPECT_EQ(bug->hazard, nullptr);
}

struct EliteCase {
    const char* name;
    int pairs;
    double rate;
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
    world.sim.addBugs(c.pairs);
    world.sim.ga.elitismRate = c.rate;
    // Population order, not bugIds order, decides.
    std::reverse(world.sim.population.begin(), world.sim.population.end());

    world.onEliteOnly();
    ASSERT_TRUE(world.hideNonElite);
    for (std::size_t i = 0; i < world.sim.population.size(); ++i)
        EXPECT_EQ(shownColour(world, Simulation::bugOf(world.sim.population[i])), i < c.opaqueCount ? opaque : faint)
            << "position " << i;

    world.onEliteOnly();
    ASSERT_FALSE(world.hideNonElite);
    for (ActorId id : world.sim.bugIds)
        EXPECT_EQ(shownColour(world, *world.sim.actors.find(id)), opaque) << "ladybug " << id;
}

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
    world.sim.ga.elitismRate = 0.01;
    world.onEliteOnly();
    world.onMoreBugs();
    ASSERT_EQ(world.sim.population.size(), 22u);
    EXPECT_EQ(shownColour(world, Simulation::bugOf(world.sim.population[20])), opaque);
    EXPECT_EQ(shownColour(world, Simulation::bugOf(world.sim.population[21])), opaque);
    EXPECT_EQ(shownColour(world, Simulation::bugOf(world.sim.population[19])), faint);
}

struct FlagCase {
    const char* name;
    void (World::*command)();
    /// The flag the command flips, in the program or its simulation.
    bool& (*flag)(World& world);
    bool start;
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
    c.flag(world) = c.start;
    std::vector<bool> seen;
    for (std::size_t i = 0; i < c.after.size(); ++i) {
        (world.*c.command)();
        seen.push_back(c.flag(world));
    }
    EXPECT_EQ(seen, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ToolbarFlags,
    testing::Values(FlagCase{"PlayPauseFlips", &World::onPlayPause, [](World& w) -> bool& { return w.paused; }, false, {true, false, true}},
                    FlagCase{"RespawnFoodFlips", &World::onRespawnFood, [](World& w) -> bool& { return w.sim.respawnFood; }, false, {true, false, true}},
                    FlagCase{"EliteOnlyFlips", &World::onEliteOnly, [](World& w) -> bool& { return w.hideNonElite; }, false, {true, false}},
                    FlagCase{"ExitClearsRunning", &World::onExit, [](World& w) -> bool& { return w.running; }, true, {false, false}}),
    [](const testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST(ToolbarCommands, MoreHazardsLandAnywhereInTheWindowDrainingTen)
{
    TestWorld world;
    Food& food = world.addFoodAt(500.0f, 500.0f);
    SmartBug& bug = world.addBugAt(510.0f, 500.0f);
    bool outsideTheArea = false;
    for (int i = 0; i < 300; ++i) {
        world.onMoreHazards();
        ASSERT_EQ(world.sim.hazardIds.size(), static_cast<std::size_t>(i + 1));
        const auto* hazard = dynamic_cast<Hazard*>(world.sim.actors.find(world.sim.hazardIds.back()));
        ASSERT_NE(hazard, nullptr);
        EXPECT_EQ(hazard->drainRate, 10.0);
        const sf::Vector2f at = hazard->position;
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, 1919.0f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, 1079.0f);
        EXPECT_EQ(at.x, std::floor(at.x));
        EXPECT_EQ(at.y, std::floor(at.y));
        outsideTheArea = outsideTheArea || at.x < 192.0f || at.x > 1727.0f || at.y < 162.0f || at.y > 917.0f;
    }
    EXPECT_TRUE(outsideTheArea);

    // The point is the next two draws, x first, as remainders by the window's width and height:
    // seed 99 draws 610 and 31503 first, and 610 mod 1920 = 610, 31503 mod 1080 = 31503 − 29 ×
    // 1080 = 183.
    world.sim.random.seed(99);
    world.onMoreHazards();
    EXPECT_EQ(world.sim.actors.find(world.sim.hazardIds.back())->position, sf::Vector2f(610.0f, 183.0f));
    // Nothing moves away from a new hazard, and ladybugs learn of it at the next step only.
    EXPECT_EQ(food.position, sf::Vector2f(500.0f, 500.0f));
    EXPECT_EQ(bug.position, sf::Vector2f(510.0f, 500.0f));
    EXPECT_EQ(bug.hazard, nullptr);
}

TEST(ToolbarCommands, MoreFoodAddsAVisibleUneatenItem)
{
    TestWorld world;
    world.onMoreFood();
    ASSERT_EQ(world.sim.foodIds.size(), 1u);
    const auto* food = dynamic_cast<Food*>(world.sim.actors.find(world.sim.foodIds[0]));
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(food->visible);
    EXPECT_FALSE(food->eaten);
}

}
