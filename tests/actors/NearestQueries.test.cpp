#include "actors/Geometry.hpp"
#include "app/World.hpp"

#include "support/GeometryTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NearestQueries : public ::testing::Test {
protected:
    TestSimulation world;
};

} // namespace

TEST_F(NearestQueries, FoodFindsTheNearestUneatenItem)
{
    const SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    Food& farther = world.addFoodAt(800.0f, 500.0f);
    Food& nearest = world.addFoodAt(500.0f, 420.0f);
    Food& middle = world.addFoodAt(600.0f, 600.0f);
    EXPECT_EQ(world.nearestFood(bug), &nearest);

    nearest.eaten = true;
    EXPECT_EQ(world.nearestFood(bug), &middle);
    middle.eaten = true;
    EXPECT_EQ(world.nearestFood(bug), &farther);
}

TEST_F(NearestQueries, FoodFindsTheOnlyUneatenItemStandingLast)
{
    const SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    world.addFoodAt(510.0f, 500.0f).eaten = true;
    world.addFoodAt(490.0f, 500.0f).eaten = true;
    Food& last = world.addFoodAt(1500.0f, 900.0f);
    EXPECT_EQ(world.nearestFood(bug), &last);
}

TEST_F(NearestQueries, FoodIsNoneWhenEverythingIsEaten)
{
    const SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    EXPECT_EQ(world.nearestFood(bug), nullptr) << "no food at all";
    world.addFoodAt(510.0f, 500.0f).eaten = true;
    world.addFoodAt(900.0f, 500.0f).eaten = true;
    EXPECT_EQ(world.nearestFood(bug), nullptr);
}

TEST_F(NearestQueries, FoodTieGoesToTheEarlierItem)
{
    const SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    world.addFoodAt(900.0f, 500.0f);
    Food& earlier = world.addFoodAt(500.0f, 530.0f);
    world.addFoodAt(470.0f, 500.0f);
    world.addFoodAt(530.0f, 500.0f);
    EXPECT_EQ(world.nearestFood(bug), &earlier);
}

TEST_F(NearestQueries, HazardFindsTheNearestForAnyActor)
{
    Food& item = world.addFoodAt(500.0f, 500.0f);
    world.addHazardAt(100.0f, 100.0f);
    Hazard& nearest = world.addHazardAt(560.0f, 560.0f);
    world.addHazardAt(400.0f, 400.0f);
    EXPECT_EQ(world.nearestHazard(item), &nearest);

    const SmartBug& bug = world.addBugAt(150.0f, 150.0f);
    EXPECT_EQ(world.nearestHazard(bug), world.actors.find(world.hazardIds[0]));
}

TEST_F(NearestQueries, HazardTieGoesToTheEarlierOne)
{
    const SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    world.addHazardAt(900.0f, 500.0f);
    Hazard& earlier = world.addHazardAt(500.0f, 460.0f);
    world.addHazardAt(540.0f, 500.0f);
    world.addHazardAt(460.0f, 500.0f);
    EXPECT_EQ(world.nearestHazard(bug), &earlier);
}

TEST_F(NearestQueries, DistancesAreComparedInFloat)
{
    ASSERT_EQ(floatDistance(evenInFloat, {0, 0}), 600.0f);
    ASSERT_LT(std::hypot(static_cast<double>(evenInFloat.x), static_cast<double>(evenInFloat.y)), 600.0);

    const SmartBug& bug = world.addBugAt(0.0f, 0.0f);
    Food& first = world.addFoodAt(600.0f, 0.0f);
    world.addFoodAt(evenInFloat.x, evenInFloat.y);
    EXPECT_EQ(world.nearestFood(bug), &first);

    Hazard& firstHazard = world.addHazardAt(600.0f, 0.0f);
    world.addHazardAt(evenInFloat.x, evenInFloat.y);
    EXPECT_EQ(world.nearestHazard(bug), &firstHazard);
}
