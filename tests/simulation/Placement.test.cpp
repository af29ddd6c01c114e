/*
 * Checks where a seeded world puts food and ladybugs: at whole-pixel points of an inner area of
 * the field, drawn again while a hazard is too near the food or uneaten food too near the ladybug,
 * until the tries run out. The exact points expected are worked out by hand from the draws of one
 * seed, two per try, so they hold only while the number and order of draws stay the same. Tests
 * that set up obstacles and then expect an exact point seed the world again just before placing,
 * which starts the draws from the first one.
 */
#include "actors/Geometry.hpp"
#include "app/Settings.hpp"
#include "app/World.hpp"

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The points and the draw written out below belong to this seed; with another one they must all be
// worked out anew.
constexpr std::uint32_t seed = 20240607;

// The placement area of a field, written out by hand for each size below.
struct AreaCase {
    const char* name;
    sf::Vector2u size;
    // All four edges belong to the area. Full HD runs from 192 to 1727, which is 1536 columns, the
    // modulus for x; right is therefore left plus the width less one.
    float left;
    float right;
    float top;
    float bottom;
    /// The point drawn first from the seed below, whose first two draws are 10085 and 1557:
    /// left + 10085 mod the width of the area, top + 1557 mod its height.
    sf::Vector2f firstPoint;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const AreaCase& c)
{
    return out << c.name;
}

// 10085 mod 1536 = 869, 1557 mod 756 = 45.
const AreaCase fullHd{"FullHd", {1920, 1080}, 192.0f, 1727.0f, 162.0f, 917.0f, {1061.0f, 207.0f}};

// The first two points of the full HD area that the seed draws, x first: draws 0 and 1 give
// fullHd's first point above, draws 2 and 3 (18068 and 16204) the second: 192 + 18068 mod 1536
// (18068 − 11 × 1536 = 1172) = 1364 and 162 + 16204 mod 756 (16204 − 21 × 756 = 328) = 490.
const sf::Vector2f firstPoint = fullHd.firstPoint;
// Expected where the first try is refused, as a refused try has used up both of its draws.
const sf::Vector2f secondPoint(1364.0f, 490.0f);

class WorldPlacementArea : public testing::TestWithParam<AreaCase> {};

TEST_P(WorldPlacementArea, FoodCoversTheAreaToItsLastPixelAndNoFurther)
{
    const AreaCase& c = GetParam();
    TestSimulation world(seed, c.size);
    // A food item of the test's own, not added to the world: placing needs only the item whose
    // position it sets.
    Food food;
    // The lows start above and the highs below any point of the field, so the first point placed
    // replaces both.
    sf::Vector2f low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    sf::Vector2f high(-1.0f, -1.0f);
    // The widest area has 1536 columns, so 20000 points hit each about 13 times on average. The
    // seed is fixed, so whether the edges are reached doesn't change from run to run.
    for (int i = 0; i < 20000; ++i) {
        world.placeFood(food);
        const sf::Vector2f at = food.position;
        ASSERT_EQ(at.x, std::floor(at.x));
        ASSERT_EQ(at.y, std::floor(at.y));
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    EXPECT_EQ(low, sf::Vector2f(c.left, c.top));
    EXPECT_EQ(high, sf::Vector2f(c.right, c.bottom));
}

TEST_P(WorldPlacementArea, LadybugsStayInsideTheArea)
{
    const AreaCase& c = GetParam();
    TestSimulation world(seed, c.size);
    // Food near two opposite corners makes some points unfit, so points drawn again are held to
    // the area as well.
    world.addFoodAt(c.left + 50.0f, c.top + 50.0f);
    world.addFoodAt(c.right - 50.0f, c.bottom - 50.0f);
    // The start lies outside the area, so a placement that left the ladybug where it was would
    // fail.
    SmartBug& bug = world.addBugAt(0.0f, 0.0f);
    for (int i = 0; i < 3000; ++i) {
        world.placeBug(bug);
        const sf::Vector2f at = bug.position;
        ASSERT_GE(at.x, c.left);
        ASSERT_LE(at.x, c.right);
        ASSERT_GE(at.y, c.top);
        ASSERT_LE(at.y, c.bottom);
    }
}

TEST_P(WorldPlacementArea, TheFirstPointIsTheFirstTwoDrawsXFirst)
{
    const AreaCase& c = GetParam();
    TestSimulation world(seed, c.size);
    Food food;
    world.placeFood(food);
    // With y drawn first, full HD would give 192 + 1557 mod 1536 = 213 and 162 + 10085 mod 756 =
    // 419 instead of 1061 and 207.
    EXPECT_EQ(food.position, c.firstPoint);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, WorldPlacementArea,
                         // 10085 mod 640 = 485, 1557 mod 420 = 297; 10085 mod 1092 = 257, 1557 mod 537 = 483.
                         testing::Values(fullHd, AreaCase{"Svga", {800, 600}, 80.0f, 719.0f, 90.0f, 509.0f, {565.0f, 387.0f}},
                                         AreaCase{"Wxga", {1366, 768}, 136.0f, 1227.0f, 115.0f, 651.0f, {393.0f, 598.0f}}),
                         [](const testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

TEST(WorldPlacement, FoodNeverLandsWithinReachOfAHazard)
{
    TestSimulation world(seed);
    // Two hazards stand on corners of the area, and the last one 83 px below its bottom edge of
    // 917, from where its reach of 100 still cuts into the area.
    const std::vector<sf::Vector2f> hazards{{300, 300}, {900, 500}, {1500, 800}, {1200, 200}, {600, 850},
                                            {192, 917}, {1727, 162}, {1000, 1000}};
    for (const sf::Vector2f& at : hazards)
        world.addHazardAt(at.x, at.y);
    Food food;
    for (int i = 0; i < 3000; ++i) {
        world.placeFood(food);
        const sf::Vector2f at = food.position;
        for (const sf::Vector2f& hazard : hazards)
            ASSERT_GT(distanceBetween(at, hazard), 100.0) << "food at " << at.x << "," << at.y;
    }
}

struct BoundaryCase {
    const char* name;
    // The obstacle stands this far from the first point drawn.
    sf::Vector2f offset;
    // True if the first point must stand, false if the second must replace it.
    bool firstPointKept;
};

std::ostream& operator<<(std::ostream& out, const BoundaryCase& c)
{
    return out << c.name;
}

class WorldPlacementFoodBoundary : public testing::TestWithParam<BoundaryCase> {};

TEST_P(WorldPlacementFoodBoundary, APointExactlyAtReachIsDrawnAgain)
{
    const BoundaryCase& c = GetParam();
    TestSimulation world(seed);
    world.addHazardAt(firstPoint.x + c.offset.x, firstPoint.y + c.offset.y);
    // The second point has to be clear of the obstacle itself, or a third try would follow and
    // neither expected point would fit.
    ASSERT_GT(distanceBetween(secondPoint, firstPoint + c.offset), 100.0);

    world.seed(seed);
    Food food;
    world.placeFood(food);
    EXPECT_EQ(food.position, c.firstPointKept ? firstPoint : secondPoint);
}

// The offset (60, 80) is exactly 100 long and still refused; (60, 81) is about 100.8 long and
// accepted.
INSTANTIATE_TEST_SUITE_P(Distances, WorldPlacementFoodBoundary,
                         testing::Values(BoundaryCase{"Exactly100", {60.0f, 80.0f}, false},
                                         BoundaryCase{"Below100", {0.0f, 99.0f}, false},
                                         BoundaryCase{"Above100", {60.0f, 81.0f}, true}),
                         [](const testing::TestParamInfo<BoundaryCase>& info) { return info.param.name; });

class WorldPlacementBugBoundary : public testing::TestWithParam<BoundaryCase> {};

TEST_P(WorldPlacementBugBoundary, APointExactlyAtEatingDistanceIsDrawnAgain)
{
    const BoundaryCase& c = GetParam();
    TestSimulation world(seed);
    SmartBug& bug = world.addBugAt(0.0f, 0.0f);
    Food& food = world.addFoodAt(firstPoint.x + c.offset.x, firstPoint.y + c.offset.y);
    ASSERT_GT(distanceBetween(secondPoint, firstPoint + c.offset), 25.0);

    world.seed(seed);
    world.placeBug(bug);
    EXPECT_EQ(bug.position, c.firstPointKept ? firstPoint : secondPoint);
    // The only food is the target whether the first or the second point was taken.
    EXPECT_EQ(bug.target, &food);
}

// The same edge at 25: (15, 20) is exactly 25 long and refused, (15, 21) is about 25.8 long and
// accepted.
INSTANTIATE_TEST_SUITE_P(Distances, WorldPlacementBugBoundary,
                         testing::Values(BoundaryCase{"Exactly25", {15.0f, 20.0f}, false},
                                         BoundaryCase{"OnTheFood", {0.0f, 0.0f}, false},
                                         BoundaryCase{"Above25", {15.0f, 21.0f}, true}),
                         [](const testing::TestParamInfo<BoundaryCase>& info) { return info.param.name; });

TEST(WorldPlacement, ALadybugEndsBeyondEatingDistanceOfItsNearestUneatenFood)
{
    TestSimulation world(seed);
    std::vector<Food*> food;
    // The remainders scatter the items over x 200 to 1699 and y 170 to 909 without a random
    // source. Item 3, for example, stands at (1391, 803) and is one of the 21 marked as eaten.
    for (int i = 0; i < 150; ++i) {
        food.push_back(&world.addFoodAt(200.0f + static_cast<float>((i * 397) % 1500),
                                        170.0f + static_cast<float>((i * 211) % 740)));
        food.back()->eaten = i % 7 == 3;
    }
    SmartBug& bug = world.addBugAt(0.0f, 0.0f);
    for (int i = 0; i < 2000; ++i) {
        world.placeBug(bug);
        const sf::Vector2f at = bug.position;
        // The nearest distance is found here by a plain loop, so the world's own search isn't
        // checked only against itself.
        double nearest = std::numeric_limits<double>::max();
        for (const Food* item : food)
            if (!item->eaten)
                nearest = std::min(nearest, distanceBetween(item->position, at));
        ASSERT_NE(bug.target, nullptr);
        ASSERT_FALSE(bug.target->eaten);
        ASSERT_EQ(bug.target, world.nearestFood(bug.position));
        // Distances are compared, not items, so two items equally near can't fail the test; the
        // tolerance leaves room for rounding.
        ASSERT_NEAR(distanceBetween(bug.target->position, at), nearest, 1e-3);
        ASSERT_GT(nearest, 25.0);
    }
}

struct EnergyCase {
    const char* name;
    sf::Vector2u size;
    // The length of the field's diagonal in pixels: 800 by 600 gives 1000.
    double diagonal;
};

std::ostream& operator<<(std::ostream& out, const EnergyCase& c)
{
    return out << c.name;
}

class WorldAddBugs : public testing::TestWithParam<EnergyCase> {};

TEST_P(WorldAddBugs, NewLadybugsGetTheDiagonalAsEnergyAndATarget)
{
    const EnergyCase& c = GetParam();
    TestSimulation world(seed, c.size);
    world.addFoodAt(static_cast<float>(c.size.x) / 2.0f, static_cast<float>(c.size.y) / 2.0f);
    world.addBugs(3);
    // The argument counts pairs: 3 adds six ladybugs, as 1 adds two in the test without food
    // below.
    ASSERT_EQ(world.ladybugCount(), 6u);
    ASSERT_EQ(world.population().size(), 6u);
    const std::vector<ActorId> ids = bugIdsOf(world);
    for (std::size_t i = 0; i < 6; ++i) {
        const SmartBug& bug = world.bug(ids[i]);
        // The population and the ids must run in the same order, and both ways of access must lead
        // to the same object, not to a copy.
        EXPECT_EQ(&world.population()[i], &bug);
        EXPECT_DOUBLE_EQ(bug.energy, c.diagonal);
        EXPECT_EQ(bug.fitness, 1.0);
        EXPECT_NE(bug.target, nullptr);
    }
    // Zero and negative counts add nothing.
    world.addBugs(0);
    world.addBugs(-2);
    EXPECT_EQ(world.ladybugCount(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldAddBugs,
                         testing::Values(EnergyCase{"FullHd", {1920, 1080}, 2202.9071700822983},
                                         EnergyCase{"Svga", {800, 600}, 1000.0}),
                         [](const testing::TestParamInfo<EnergyCase>& info) { return info.param.name; });

// A placement that gives up takes two draws per try, 2 × 1000 of them, and keeps the point of
// the last try: draws 1998 and 1999 of the seed, 32629 and 31930, give 192 + 32629 mod 1536
// (32629 − 21 × 1536 = 373) = 565 and 162 + 31930 mod 756 (31930 − 42 × 756 = 178) = 340.
// The source is left before draw 2000, 30673.
const sf::Vector2f lastPointOfAllTries(565.0f, 340.0f);
constexpr int drawAfterAllTries = 30673;

TEST(WorldPlacementBounded, FoodKeepsTheLastPointWhenHazardsCoverTheArea)
{
    TestSimulation world(seed);
    // Hazards 100 apart leave no point of the field farther than 71 from one.
    for (int x = 0; x <= 2000; x += 100)
        for (int y = 0; y <= 1100; y += 100)
            world.addHazardAt(static_cast<float>(x), static_cast<float>(y));
    world.seed(seed);
    Food food;
    world.placeFood(food);
    EXPECT_EQ(food.position, lastPointOfAllTries);
    // The next draw pins the number of tries: one try more or fewer would leave the source at
    // another place.
    EXPECT_EQ(world.randomSource().draw(), drawAfterAllTries);
}

TEST(WorldPlacementBounded, ALadybugKeepsTheLastPointWhenFoodCoversTheArea)
{
    // The worst point is the middle of four items, 17.5 px from each in x and in y, about 24.7 in
    // all. The rows run from 180 to 1755 and from 150 to 920, past the edges of the area on all
    // sides.
    TestSimulation world(seed);
    // Food 35 apart leaves no point of the area 25 or more from an item.
    for (int x = 180; x <= 1760; x += 35)
        for (int y = 150; y <= 940; y += 35)
            world.addFoodAt(static_cast<float>(x), static_cast<float>(y));
    SmartBug& bug = world.addBugAt(0.0f, 0.0f);
    world.seed(seed);
    world.placeBug(bug);
    EXPECT_EQ(bug.position, lastPointOfAllTries);
    EXPECT_EQ(world.randomSource().draw(), drawAfterAllTries);
    // Giving up must still leave the ladybug with a target, chosen from the point it kept.
    EXPECT_EQ(bug.target, world.nearestFood(bug.position));
}

class WorldPlacementWithoutFood : public testing::TestWithParam<bool> {};

TEST_P(WorldPlacementWithoutFood, NewLadybugsArePlacedOnceAndHaveNoTarget)
{
    // Eaten food must count as no food at all, so both cases expect the same points.
    const bool foodEaten = GetParam();
    TestSimulation world(seed);
    if (foodEaten) {
        for (int i = 0; i < 5; ++i)
            world.addFoodAt(400.0f + 200.0f * static_cast<float>(i), 500.0f).eaten = true;
    }
    // A new ladybug draws its 65 genes, then one point: the first ladybug's point is draws 65 and
    // 66 of the seed, 29248 and 7976: 192 + 29248 mod 1536 (29248 − 19 × 1536 = 64) = 256 and
    // 162 + 7976 mod 756 (7976 − 10 × 756 = 416) = 578; the second's draws 132 and 133, 11962 and
    // 27163: 192 + 1210 (11962 − 7 × 1536) = 1402 and 162 + 703 (27163 − 35 × 756) = 865.
    const std::vector<sf::Vector2f> expected{{256.0f, 578.0f}, {1402.0f, 865.0f}};

    // Draws 0 to 64 are the first ladybug's genes, 65 and 66 its point, 67 to 131 the second's
    // genes, 132 and 133 its point. A second try for the first ladybug would shift all that
    // follows, so the second point shows that each is placed once.
    world.seed(seed);
    world.addBugs(1);
    ASSERT_EQ(world.population().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const SmartBug& bug = world.population()[i];
        EXPECT_EQ(bug.target, nullptr);
        EXPECT_EQ(bug.position, expected[i]);
        EXPECT_DOUBLE_EQ(bug.energy, 2202.9071700822983);
    }
}

INSTANTIATE_TEST_SUITE_P(Food, WorldPlacementWithoutFood, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "EveryItemEaten" : "NoItems";
                         });

}
