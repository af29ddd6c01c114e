/*
 * Checks that the world's queries for the nearest food and the nearest hazard return the item
 * closest to a position, or null when there is none. Eaten food is passed over, and of items
 * equally far away the one added first wins. The table's cases place an asker, then the items, and
 * name the expected one by its index. A separate test covers distances that tie only once rounded
 * to float.
 */
#include "actors/Geometry.hpp"
#include "app/World.hpp"

#include "support/GeometryTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <vector>

namespace {

class NearestQueries : public ::testing::Test {
protected:
    TestSimulation world;
};

enum class Sought { Food, Hazard };

struct Placed {
    float x;
    float y;
    // Food only: eaten food is passed over.
    bool eaten = false;
};

struct NearestCase {
    const char* name;
    Sought sought;
    // Who asks: a ladybug, or a food item (a hazard's nearest is asked for any actor).
    bool askerIsABug;
    sf::Vector2f asker;
    std::vector<Placed> items;
    // The index in `items` of the answer; none for no answer.
    std::optional<std::size_t> nearest;
};

// GoogleTest prints the parameter with this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const NearestCase& c)
{
    return out << c.name;
}

// Adds only the parameter interface, because the fixture already derives from testing::Test and
// TestWithParam would bring in a second Test base.
class NearestQueriesCases : public NearestQueries, public testing::WithParamInterface<NearestCase> {};

} // namespace

TEST_P(NearestQueriesCases, GiveTheNearestOrNone)
{
    const NearestCase& c = GetParam();
    // The asker goes in first, so that a food item asking is not one of the items.
    const Actor& asker = c.askerIsABug ? static_cast<const Actor&>(world.addBugAt(c.asker.x, c.asker.y))
                                       : world.addFoodAt(c.asker.x, c.asker.y);
    // Filled in the order of the case's items, so that the expected index picks the matching
    // actor.
    std::vector<const Actor*> placed;
    for (const Placed& item : c.items) {
        if (c.sought == Sought::Food) {
            Food& food = world.addFoodAt(item.x, item.y);
            food.eaten = item.eaten;
            placed.push_back(&food);
        } else {
            placed.push_back(&world.addHazardAt(item.x, item.y));
        }
    }
    // The cast gives both branches a common pointer type.
    const Actor* found = c.sought == Sought::Food ? static_cast<const Actor*>(world.nearestFood(asker.position))
                                                  : world.nearestHazard(asker.position);
    EXPECT_EQ(found, c.nearest ? placed[*c.nearest] : nullptr);
}

// In the first case the distances are 300, 80 and about 141 px, so index 1 wins; with that item
// eaten, the answer moves to index 2. In the food tie, items 1 to 3 are all 30 px away and the
// earliest is expected.
INSTANTIATE_TEST_SUITE_P(
    Queries, NearestQueriesCases,
    testing::Values(
        NearestCase{"FoodNearestOfThree", Sought::Food, true, {500, 500}, {{800, 500}, {500, 420}, {600, 600}}, 1},
        NearestCase{"FoodTheNearestEatenGivesTheNext", Sought::Food, true, {500, 500},
                    {{800, 500}, {500, 420, true}, {600, 600}}, 2},
        NearestCase{"FoodTheTwoNearestEatenGiveTheFarthest", Sought::Food, true, {500, 500},
                    {{800, 500}, {500, 420, true}, {600, 600, true}}, 0},
        NearestCase{"FoodTheOnlyUneatenItemStandingLast", Sought::Food, true, {500, 500},
                    {{510, 500, true}, {490, 500, true}, {1500, 900}}, 2},
        NearestCase{"FoodNoneAtAll", Sought::Food, true, {500, 500}, {}, std::nullopt},
        NearestCase{"FoodNoneWhenEverythingIsEaten", Sought::Food, true, {500, 500},
                    {{510, 500, true}, {900, 500, true}}, std::nullopt},
        NearestCase{"FoodTieGoesToTheEarlierItem", Sought::Food, true, {500, 500},
                    {{900, 500}, {500, 530}, {470, 500}, {530, 500}}, 1},
        NearestCase{"HazardNearestToAFoodItem", Sought::Hazard, false, {500, 500},
                    {{100, 100}, {560, 560}, {400, 400}}, 1},
        NearestCase{"HazardNearestToALadybug", Sought::Hazard, true, {150, 150},
                    {{100, 100}, {560, 560}, {400, 400}}, 0},
        NearestCase{"HazardNoneAtAll", Sought::Hazard, true, {150, 150}, {}, std::nullopt},
        NearestCase{"HazardTieGoesToTheEarlierOne", Sought::Hazard, true, {500, 500},
                    {{900, 500}, {500, 460}, {540, 500}, {460, 500}}, 1}),
    [](const testing::TestParamInfo<NearestCase>& info) { return std::string(info.param.name); });

TEST_F(NearestQueries, DistancesAreComparedInFloat)
{
    // The point must be exactly 600 away in float yet slightly nearer in double; otherwise the
    // test could not tell the two comparisons apart.
    ASSERT_EQ(floatDistance(evenInFloat, {0, 0}), 600.0f);
    ASSERT_LT(std::hypot(static_cast<double>(evenInFloat.x), static_cast<double>(evenInFloat.y)), 600.0);

    const SmartBug& bug = world.addBugAt(0.0f, 0.0f);
    // Added first, so it wins the float tie; a comparison in double would pick the second item.
    Food& first = world.addFoodAt(600.0f, 0.0f);
    world.addFoodAt(evenInFloat.x, evenInFloat.y);
    EXPECT_EQ(world.nearestFood(bug.position), &first);

    Hazard& firstHazard = world.addHazardAt(600.0f, 0.0f);
    world.addHazardAt(evenInFloat.x, evenInFloat.y);
    EXPECT_EQ(world.nearestHazard(bug.position), &firstHazard);
}
