/*
 * Tests the commands that add, remove, move and mark things in a simulation, and the lookups by id
 * and by point. A test builds a small field in a TestSimulation, sets links such as target and
 * hazard by hand where it needs them, gives a command and compares counts, id lists and pointers.
 * Two suites run from tables: one of counts before and after a command, one of points and the item
 * found there. Ids noted before a removal show afterwards that the thing is gone, without touching
 * the removed object. Where expectConsistent checks the whole simulation, the number of ladybugs
 * is even.
 */
#include "simulation/Simulation.hpp"

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace {

/// The registry holds exactly the listed food, ladybugs and hazards, and the lists keep the
/// simulation's rules.
void expectConsistent(const Simulation& world)
{
    // An empty text means that no rule is broken; comparing it with "" puts the broken rule into
    // the failure message.
    EXPECT_EQ(world.invariantViolation(), "");
    // The sum shows up an actor that left its list but stayed in the registry, or the other way
    // round.
    EXPECT_EQ(world.actors().entries.size(), world.foodCount() + world.ladybugCount() + world.hazardCount());
    EXPECT_EQ(world.population().size(), world.ladybugCount());
}

// The kind a case is about decides both how many items the test places and which count it reads.
enum class Kind { Food, Bugs, Hazards };

struct CountCase {
    const char* name;
    // The removing commands check their own return value inside the lambda, so such a case covers
    // the answer as well as the count.
    std::function<void(Simulation&)> command;
    Kind kind;
    std::size_t before;
    std::size_t after;
};

std::ostream& operator<<(std::ostream& out, const CountCase& c)
{
    return out << c.name;
}

// Each enumerator returns from the switch; the 0 at the end is for a value outside the
// enumeration.
std::size_t countOf(const Simulation& world, Kind kind)
{
    switch (kind) {
    case Kind::Food:
        return world.foodCount();
    case Kind::Bugs:
        return world.ladybugCount();
    case Kind::Hazards:
        return world.hazardCount();
    }
    return 0;
}

class SimulationCommandCounts : public testing::TestWithParam<CountCase> {};

} // namespace

// The counted kind starts at the case's own number, the others at 5 food items, 20 ladybugs and 1
// hazard. RemoveFoodFromSix, for example, places 6 food items, 20 ladybugs and 1 hazard, and must
// end with 5 food items.
TEST_P(SimulationCommandCounts, KeepTheLimitsAndTheListsWhole)
{
    const CountCase& c = GetParam();
    TestSimulation world;
    // A few of each kind besides the one counted, spread over the field.
    for (int i = 0; i < (c.kind == Kind::Food ? static_cast<int>(c.before) : 5); ++i)
        world.addFoodAt(200.0f + 250.0f * static_cast<float>(i), 300.0f + 20.0f * static_cast<float>(i));
    for (int i = 0; i < (c.kind == Kind::Bugs ? static_cast<int>(c.before) : 20); ++i)
        world.addBugAt(250.0f + 60.0f * static_cast<float>(i), 700.0f);
    for (int i = 0; i < (c.kind == Kind::Hazards ? static_cast<int>(c.before) : 1); ++i)
        world.addHazardAt(1800.0f - 300.0f * static_cast<float>(i), 100.0f);
    // If the set-up had placed another number, the count after the command would prove nothing
    // about the limit.
    ASSERT_EQ(countOf(world, c.kind), c.before);

    c.command(world);

    EXPECT_EQ(countOf(world, c.kind), c.after);
    // The case that ends with 21 ladybugs skips the full check: the commands add and remove
    // ladybugs in pairs, and the simulation's rules are checked here for even numbers.
    if (c.after % 2 == 0 || c.kind != Kind::Bugs)
        expectConsistent(world);
}

// The lower limits are 5 food items, 20 ladybugs and no hazards. Ladybugs come and go in twos:
// addBugs(1) turns 20 into 22 and removeBugs turns 22 into 20, but 21 stays, as two fewer would be
// 19. A refused removal returns false and leaves the count alone. The case names become test
// names, so they must be unique and hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, SimulationCommandCounts,
    testing::Values(CountCase{"RemoveFoodAtFive", [](Simulation& w) { EXPECT_FALSE(w.removeFood()); }, Kind::Food, 5, 5},
                    CountCase{"RemoveFoodFromSix", [](Simulation& w) { EXPECT_TRUE(w.removeFood()); }, Kind::Food, 6, 5},
                    CountCase{"RemoveFoodFromNine", [](Simulation& w) { EXPECT_TRUE(w.removeFood()); }, Kind::Food, 9, 8},
                    CountCase{"AddFood", [](Simulation& w) { w.addFood(); }, Kind::Food, 5, 6},
                    CountCase{"RemoveBugsAtTwenty", [](Simulation& w) { EXPECT_FALSE(w.removeBugs()); }, Kind::Bugs, 20, 20},
                    CountCase{"RemoveBugsAtTwentyOne", [](Simulation& w) { EXPECT_FALSE(w.removeBugs()); }, Kind::Bugs, 21, 21},
                    CountCase{"RemoveBugsFromTwentyTwo", [](Simulation& w) { EXPECT_TRUE(w.removeBugs()); }, Kind::Bugs, 22, 20},
                    CountCase{"RemoveBugsFromTwentySix", [](Simulation& w) { EXPECT_TRUE(w.removeBugs()); }, Kind::Bugs, 26, 24},
                    CountCase{"AddBugs", [](Simulation& w) { w.addBugs(1); }, Kind::Bugs, 20, 22},
                    CountCase{"AddNoBugs", [](Simulation& w) { w.addBugs(0); }, Kind::Bugs, 20, 20},
                    CountCase{"RemoveHazardAtNone", [](Simulation& w) { EXPECT_FALSE(w.removeHazard()); }, Kind::Hazards, 0, 0},
                    CountCase{"RemoveHazardFromOne", [](Simulation& w) { EXPECT_TRUE(w.removeHazard()); }, Kind::Hazards, 1, 0},
                    CountCase{"RemoveHazardFromThree", [](Simulation& w) { EXPECT_TRUE(w.removeHazard()); }, Kind::Hazards, 3, 2},
                    CountCase{"AddHazardToNone", [](Simulation& w) { w.addHazard(); }, Kind::Hazards, 0, 1}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(SimulationCommands, FoodAndHazardsGoNewestFirst)
{
    TestSimulation world;
    std::vector<Food*> items;
    for (int i = 0; i < 8; ++i)
        items.push_back(&world.addFoodAt(300.0f + 100.0f * static_cast<float>(i), 500.0f));
    for (int i = 0; i < 3; ++i)
        world.addHazardAt(300.0f + 100.0f * static_cast<float>(i), 200.0f);
    const std::vector<ActorId> food = foodIdsOf(world);
    const std::vector<ActorId> hazards = hazardIdsOf(world);
    // Hidden and eaten items go like any other.
    items[7]->eaten = true;
    items[7]->visible = false;

    // Leaves 7, 6 and 5 items in turn. The index `left` is that of the newest item still there, so
    // food[7] goes first, and the ids that remain must be the unchanged front of the original
    // list.
    for (std::size_t left = 7; left >= 5; --left) {
        EXPECT_TRUE(world.removeFood());
        EXPECT_EQ(foodIdsOf(world), std::vector<ActorId>(food.begin(), food.begin() + static_cast<long>(left)));
        EXPECT_EQ(world.find(food[left]), nullptr);
    }
    // A fourth removal would leave 4 items, below the limit, so it is refused and the count stays
    // at 5.
    EXPECT_FALSE(world.removeFood());
    EXPECT_EQ(world.foodCount(), 5u);

    // The comparison comes before the decrement, so the body sees 2, 1 and 0, and the unsigned
    // counter never wraps while it is used as an index.
    for (std::size_t left = 3; left-- > 0;) {
        EXPECT_TRUE(world.removeHazard());
        EXPECT_EQ(hazardIdsOf(world), std::vector<ActorId>(hazards.begin(), hazards.begin() + static_cast<long>(left)));
        EXPECT_EQ(world.find(hazards[left]), nullptr);
    }
    // The 5 food items are all that the registry still holds; the removed food and the three
    // hazards have left it too.
    EXPECT_EQ(world.actors().entries.size(), 5u);
}

TEST(SimulationCommands, RemoveBugsRemovesTheLastTwoOfThePopulation)
{
    TestSimulation world;
    std::vector<SmartBug*> bugs;
    for (int i = 0; i < 24; ++i)
        bugs.push_back(&world.addBugAt(200.0f + 60.0f * static_cast<float>(i), 500.0f));
    // Breeding leaves the population in another order than the ladybugs' ids: the fittest first.
    // The two newest are the fittest here, so the two to go are others.
    for (std::size_t i = 0; i < bugs.size(); ++i)
        bugs[i]->fitness = 1.0 + static_cast<double>(i);
    // A step of zero time is enough to end the generation, and the breeding at its end reorders
    // the population.
    world.endGenerationAtNextStep();
    ASSERT_TRUE(world.step(0.0f).generationEnd);
    const std::vector<ActorId> ids = bugIdsOf(world);
    const std::vector<ActorId> bred = world.population().ids();
    // Without these two differences, taking the last two of the population could not be told from
    // taking the two newest ids.
    ASSERT_NE(bred, ids);
    ASSERT_NE(bred.back(), ids.back());
    const std::vector<ActorId> kept(bred.begin(), bred.end() - 2);

    EXPECT_TRUE(world.removeBugs());

    EXPECT_EQ(world.population().ids(), kept);
    std::vector<ActorId> idsLeft = ids;
    // Indices 22 and 23 are the last two of the 24 in bred order. Erasing their ids one at a time
    // keeps the other 22 in the order of the ladybugs' own list.
    for (const ActorId gone : {bred[22], bred[23]}) {
        EXPECT_EQ(world.find(gone), nullptr);
        idsLeft.erase(std::find(idsLeft.begin(), idsLeft.end(), gone));
    }
    EXPECT_EQ(bugIdsOf(world), idsLeft);
    expectConsistent(world);

    // Ladybugs added since stand last and go first.
    world.addBugs(1);
    const std::vector<ActorId> withNew = bugIdsOf(world);
    EXPECT_TRUE(world.removeBugs());
    // Adding a pair and taking it away again leaves the bred order of the older 22 as it was.
    EXPECT_EQ(world.population().ids(), kept);
    EXPECT_EQ(bugIdsOf(world), std::vector<ActorId>(withNew.begin(), withNew.end() - 2));
    expectConsistent(world);
}

TEST(SimulationCommands, RemoveFoodRetargetsOnlyLadybugsThatLostTheirTargetOrHadNone)
{
    TestSimulation world;
    Food& f0 = world.addFoodAt(1500.0f, 900.0f);
    Food& f1 = world.addFoodAt(200.0f, 150.0f);
    Food& f2 = world.addFoodAt(900.0f, 500.0f);
    Food& f3 = world.addFoodAt(400.0f, 400.0f);
    Food& f4 = world.addFoodAt(1700.0f, 200.0f);
    // The sixth item, one above the limit of 5, so the removal is allowed; being the newest, it is
    // the one that goes.
    Food& newest = world.addFoodAt(110.0f, 100.0f);
    f1.eaten = true;

    SmartBug& hadRemoved = world.addBugAt(100.0f, 100.0f);
    hadRemoved.target = &newest;
    // It has no target, and the removal gives it one: f2 is about 102 px away.
    SmartBug& hadNone = world.addBugAt(1000.0f, 520.0f);
    // Item f3 is about 71 px away and f0 much farther, yet f0 must stay the target: a ladybug
    // whose target still exists is not aimed afresh.
    SmartBug& hadOther = world.addBugAt(450.0f, 450.0f);
    hadOther.target = &f0;
    // Having no energy does not leave a ladybug out: it lost its target, and f4, about 71 px away,
    // takes its place.
    SmartBug& exhausted = world.addBugAt(1650.0f, 250.0f, 0.0);
    exhausted.target = &newest;

    world.removeFood();

    // Nearest uneaten items, worked out from the positions: f1 is eaten, so (100, 100) gets f3.
    EXPECT_EQ(hadRemoved.target, &f3);
    EXPECT_EQ(hadNone.target, &f2);
    EXPECT_EQ(hadOther.target, &f0);
    EXPECT_EQ(exhausted.target, &f4);
}

TEST(SimulationCommands, RemoveHazardRelinksOnlyLadybugsOfTheRemovedHazard)
{
    TestSimulation world;
    Hazard& h0 = world.addHazardAt(300.0f, 300.0f);
    Hazard& h1 = world.addHazardAt(1500.0f, 800.0f);
    Hazard& h2 = world.addHazardAt(320.0f, 320.0f);

    // Linked to the hazard that goes first; of the two that remain, h0 is about 14 px away, so it
    // turns to h0.
    SmartBug& nearNewest = world.addBugAt(310.0f, 310.0f);
    nearNewest.hazard = &h2;
    // Also linked to the newest hazard, but h1 is the nearer of the other two at about 100 px. Its
    // zero energy makes no difference.
    SmartBug& exhausted = world.addBugAt(1400.0f, 790.0f, 0.0);
    exhausted.hazard = &h2;
    // Stands about 42 px from h0 but is linked to h1, and must keep that link until h1 itself is
    // removed.
    SmartBug& other = world.addBugAt(330.0f, 330.0f);
    other.hazard = &h1;
    // Unlike a ladybug without a target when food is removed, one without a hazard is given none:
    // its link stays null throughout.
    SmartBug& none = world.addBugAt(1000.0f, 100.0f);

    world.removeHazard();
    EXPECT_EQ(nearNewest.hazard, &h0);
    EXPECT_EQ(exhausted.hazard, &h1);
    EXPECT_EQ(other.hazard, &h1);
    EXPECT_EQ(none.hazard, nullptr);

    // Now h1 goes, and the two ladybugs linked to it turn to h0, the one hazard left, however far
    // it is. The third removal leaves nothing to turn to, so the links become null.
    world.removeHazard();
    EXPECT_EQ(nearNewest.hazard, &h0);
    EXPECT_EQ(exhausted.hazard, &h0);
    EXPECT_EQ(other.hazard, &h0);

    world.removeHazard();
    for (const SmartBug* bug : {&nearNewest, &exhausted, &other, &none})
        EXPECT_EQ(bug->hazard, nullptr);
}

TEST(SimulationCommands, NewHazardsLandAnywhereInTheFieldDrainingTen)
{
    TestSimulation world;
    Food& food = world.addFoodAt(500.0f, 500.0f);
    SmartBug& bug = world.addBugAt(510.0f, 500.0f);
    // Becomes true once a hazard lies outside x 192 to 1727 or y 162 to 917. That inner area is
    // 1536 × 756 of 1920 × 1080 points, a share of 0.56, so 300 evenly spread hazards practically
    // never all fall inside it.
    bool outsideTheArea = false;
    for (int i = 0; i < 300; ++i) {
        world.addHazard();
        ASSERT_EQ(world.hazardCount(), static_cast<std::size_t>(i + 1));
        // The newest hazard is the last in the list. The cast gives null both for an unknown id
        // and for an actor of another kind, so the next check covers both.
        const Hazard* hazard = dynamic_cast<const Hazard*>(world.find(hazardIdsOf(world).back()));
        ASSERT_NE(hazard, nullptr);
        EXPECT_EQ(hazard->drainRate, 10.0);
        const sf::Vector2f at = hazard->position;
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, 1919.0f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, 1079.0f);
        // A coordinate equal to its own floor is a whole number, as remainders of integer draws
        // are.
        EXPECT_EQ(at.x, std::floor(at.x));
        EXPECT_EQ(at.y, std::floor(at.y));
        outsideTheArea = outsideTheArea || at.x < 192.0f || at.x > 1727.0f || at.y < 162.0f || at.y > 917.0f;
    }
    EXPECT_TRUE(outsideTheArea);

    // The point is the next two draws, x first, as remainders by the field's width and height:
    // seed 99 draws 610 and 31503 first, and 610 mod 1920 = 610, 31503 mod 1080 = 31503 − 29 ×
    // 1080 = 183.
    world.seed(99);
    world.addHazard();
    EXPECT_EQ(world.find(hazardIdsOf(world).back())->position, sf::Vector2f(610.0f, 183.0f));
    // Nothing moves away from a new hazard, and ladybugs learn of it at the next step only.
    EXPECT_EQ(food.position, sf::Vector2f(500.0f, 500.0f));
    EXPECT_EQ(bug.position, sf::Vector2f(510.0f, 500.0f));
    EXPECT_EQ(bug.hazard, nullptr);
}

TEST(SimulationCommands, NewFoodIsAVisibleUneatenItem)
{
    TestSimulation world;
    world.addFood();
    // Ends the test when nothing was added, because the next line reads the first id.
    ASSERT_EQ(world.foodCount(), 1u);
    const auto* food = dynamic_cast<const Food*>(world.find(foodIdsOf(world)[0]));
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(food->visible);
    EXPECT_FALSE(food->eaten);
}

TEST(SimulationCommands, ItemsPlacedAtAPointStayThereUntilTheStep)
{
    TestSimulation world;
    const Food& food = world.addFoodAt({640.5f, 320.25f});
    const Hazard& hazard = world.addHazardAt({100.0f, 900.0f}, 2.5);
    const SmartBug& bug = world.addBugAt({700.0f, 400.0f}, 55.0);
    EXPECT_EQ(food.position, sf::Vector2f(640.5f, 320.25f));
    EXPECT_FALSE(food.eaten);
    EXPECT_EQ(hazard.position, sf::Vector2f(100.0f, 900.0f));
    EXPECT_EQ(hazard.drainRate, 2.5);
    EXPECT_EQ(bug.position, sf::Vector2f(700.0f, 400.0f));
    EXPECT_EQ(bug.energy, 55.0);
    EXPECT_EQ(bug.target, nullptr) << "aimed at the next step";
    // The addresses are compared, here and for the lookups by id: they must give the very object
    // that was added, not an equal copy.
    EXPECT_EQ(&world.population()[0], &bug);
    EXPECT_EQ(world.find(food.id), &food);
    EXPECT_EQ(world.findBug(bug.id), &bug);
    EXPECT_EQ(world.findBug(food.id), nullptr) << "food is no ladybug";
}

TEST(SimulationCommands, TheEliteViewMarksThoseOutsideTheEliteFaintAndClearsAgain)
{
    TestSimulation world;
    // The argument counts pairs, so 10 gives the 20 ladybugs that the elite is worked out from.
    world.addBugs(10);
    world.markElite(true);
    // Twenty at one fifth: the first four of the population are the elite.
    std::size_t rank = 0;
    // Ranks 0 to 3 must be clear and 4 to 19 faint. The comparison has already raised the rank
    // when a failure message is built, hence the minus one there.
    for (const SmartBug& bug : world.population())
        EXPECT_EQ(bug.faint, rank++ >= 4) << "rank " << rank - 1;
    world.markElite(false);
    world.forEachBug([](const SmartBug& bug) { EXPECT_FALSE(bug.faint); });
}

namespace {

// Food A at (500, 500), hazard H 20 px right of it, an eaten food item at (700, 700), and food F
// and hazard G on the same point (900, 500), G registered last and so drawn on top.
struct PointField {
    // The order of the calls matters: the hazard on the shared point must be registered after the
    // food there, or the case of the tie would expect the wrong item.
    PointField()
    {
        a = world.addFoodAt(500.0f, 500.0f).id;
        h = world.addHazardAt(520.0f, 500.0f).id;
        // Eaten and hidden, so a pick on its very position must find nothing.
        Food& eaten = world.addFoodAt(700.0f, 700.0f);
        eaten.eaten = true;
        eaten.visible = false;
        f = world.addFoodAt(900.0f, 500.0f).id;
        g = world.addHazardAt(900.0f, 500.0f).id;
    }

    TestSimulation world;
    ActorId a = 0;
    ActorId h = 0;
    ActorId f = 0;
    ActorId g = 0;
};

struct PickCase {
    const char* what;
    sf::Vector2f at;
    float radius;
    /// The item found: 'a', 'h', 'g', or 0 for none.
    char found;
};

// Names the case in failure messages. These texts contain spaces and could not be test names, so
// the suite leaves its cases numbered.
std::ostream& operator<<(std::ostream& out, const PickCase& c)
{
    return out << c.what;
}

class SimulationPointPicks : public testing::TestWithParam<PickCase> {};

} // namespace

TEST_P(SimulationPointPicks, FindTheDrawnItemNearestWithinTheRadius)
{
    const PickCase& c = GetParam();
    PointField field;
    const std::optional<ActorId> found = field.world.itemNear(c.at, c.radius);
    switch (c.found) {
    case 0:
        // The id is read when the check has failed, and then there is one to read.
        EXPECT_FALSE(found) << "found id " << *found;
        break;
    case 'a':
        EXPECT_EQ(found, std::optional<ActorId>(field.a));
        break;
    case 'h':
        EXPECT_EQ(found, std::optional<ActorId>(field.h));
        break;
    case 'g':
        EXPECT_EQ(found, std::optional<ActorId>(field.g));
        break;
    // A letter in the table that stands for no item fails the test instead of passing unchecked.
    default:
        FAIL() << "no such item " << c.found;
    }
}

// The food at x = 500 and the hazard at x = 520 are 20 px apart: x = 509 is 9 px from the food and
// 11 from the hazard, x = 511 the reverse. At (900, 510) both items are 10 px away, which makes
// the tie. From x = 600 the hazard is 80 px away and the food 100, both within 200, so the hazard
// wins.
INSTANTIATE_TEST_SUITE_P(SimulationCommands, SimulationPointPicks,
    testing::Values(PickCase{"on the food", {500.0f, 500.0f}, 16.0f, 'a'},
        PickCase{"nearer the food", {509.0f, 500.0f}, 16.0f, 'a'},
        PickCase{"nearer the hazard", {511.0f, 500.0f}, 16.0f, 'h'},
        PickCase{"just within the radius", {520.0f, 515.9f}, 16.0f, 'h'},
        // The radius itself is in, as for the ladybugs; a hair beyond is out.
        PickCase{"on the radius", {536.0f, 500.0f}, 16.0f, 'h'},
        PickCase{"just beyond the radius", {536.01f, 500.0f}, 16.0f, 0},
        PickCase{"nothing near", {1200.0f, 300.0f}, 16.0f, 0},
        PickCase{"on eaten food, which is hidden", {700.0f, 700.0f}, 16.0f, 0},
        PickCase{"a tie goes to the item drawn on top", {900.0f, 510.0f}, 16.0f, 'g'},
        PickCase{"a wide radius reaches the nearest", {600.0f, 500.0f}, 200.0f, 'h'}));

TEST(SimulationCommands, MoveItemMovesFoodAndHazardsOnly)
{
    PointField field;
    const SmartBug& bug = field.world.addBugAt(100.0f, 100.0f);
    // A second ladybug makes their number even for the full check at the end.
    field.world.addBugAt(150.0f, 100.0f);
    EXPECT_TRUE(field.world.moveItem(field.a, {10.0f, 20.0f}));
    EXPECT_TRUE(field.world.moveItem(field.g, {1910.0f, 1070.0f}));
    EXPECT_EQ(field.world.find(field.a)->position, sf::Vector2f(10.0f, 20.0f));
    EXPECT_EQ(field.world.find(field.g)->position, sf::Vector2f(1910.0f, 1070.0f));
    // A ladybug's id is known but is refused, and the ladybug stays where it was; an id that
    // belongs to nothing is refused in the same way.
    EXPECT_FALSE(field.world.moveItem(bug.id, {500.0f, 500.0f}));
    EXPECT_EQ(bug.position, sf::Vector2f(100.0f, 100.0f));
    EXPECT_FALSE(field.world.moveItem(9999u, {500.0f, 500.0f}));
    expectConsistent(field.world);
}

TEST(SimulationCommands, RemoveItemTakesAnyFoodOrHazardButKeepsTheFoodLimit)
{
    TestSimulation world;
    std::vector<Food*> food;
    // Seven items allow two removals before the limit of 5 refuses a third.
    for (int i = 0; i < 7; ++i)
        food.push_back(&world.addFoodAt(100.0f + 200.0f * static_cast<float>(i), 300.0f));
    Hazard& older = world.addHazardAt(400.0f, 800.0f);
    Hazard& newer = world.addHazardAt(1400.0f, 800.0f);
    SmartBug& aimsAtRemoved = world.addBugAt(310.0f, 320.0f);
    aimsAtRemoved.target = food[1];
    aimsAtRemoved.hazard = &older;
    // Both its links point to things that outlast the first removals, so it shows that a removal
    // leaves the other ladybugs' links alone.
    SmartBug& aimsElsewhere = world.addBugAt(1300.0f, 320.0f);
    aimsElsewhere.target = food[6];
    aimsElsewhere.hazard = &newer;

    // A food item from the middle of the list: the ladybug aiming at it turns to its nearest other
    // at once; from (310, 320), (500, 300) is 191 px away and (100, 300) 211 px.
    const ActorId middle = food[1]->id;
    ASSERT_TRUE(world.removeItem(middle));
    EXPECT_EQ(world.find(middle), nullptr);
    EXPECT_EQ(aimsAtRemoved.target, food[2]);
    EXPECT_EQ(aimsElsewhere.target, food[6]);
    // The older hazard, before the newer one in the list: its ladybug turns to the newer.
    ASSERT_TRUE(world.removeItem(older.id));
    EXPECT_EQ(aimsAtRemoved.hazard, &newer);
    EXPECT_EQ(aimsElsewhere.hazard, &newer);
    expectConsistent(world);

    // The first item of the list goes as readily as one from the middle, and brings the food from
    // 6 to its limit.
    ASSERT_TRUE(world.removeItem(food[0]->id));
    EXPECT_EQ(world.foodCount(), 5u);
    // At the lower limit no food item goes, as with the toolbar's command; hazards still do.
    EXPECT_FALSE(world.removeItem(food[3]->id));
    EXPECT_EQ(world.foodCount(), 5u);
    EXPECT_FALSE(world.removeItem(aimsAtRemoved.id)) << "ladybugs go in pairs, by their own command";
    EXPECT_FALSE(world.removeItem(9999u));
    // The last hazard goes although the food is at its limit; with no other to turn to, both
    // ladybugs end without one.
    ASSERT_TRUE(world.removeItem(newer.id));
    EXPECT_EQ(world.hazardCount(), 0u);
    EXPECT_EQ(aimsAtRemoved.hazard, nullptr);
    EXPECT_EQ(aimsElsewhere.hazard, nullptr);
    expectConsistent(world);
}
