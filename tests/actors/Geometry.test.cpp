#include "actors/Actor.hpp"
#include "actors/Geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// The program converts radians to degrees with 3.142, so its directions are a little off the
// true ones: straight down is not 90 but acos(0) × 180 / 3.142.
double degreesOf(double radians)
{
    return radians * 180.0 / 3.142;
}

Actor actorAt(float x, float y)
{
    Actor actor;
    actor.position = {x, y};
    return actor;
}

struct BearingCase {
    std::string name;
    float dx;
    float dy;
    double expected;
};

void PrintTo(const BearingCase& c, std::ostream* os)
{
    *os << c.name;
}

class BearingTable : public ::testing::TestWithParam<BearingCase> {};

} // namespace

TEST_P(BearingTable, MeasuresClockwiseFromPlusXWithTheRoughPi)
{
    const BearingCase& c = GetParam();
    const Actor from = actorAt(400.0f, 300.0f);
    const Actor target = actorAt(400.0f + c.dx, 300.0f + c.dy);
    EXPECT_DOUBLE_EQ(bearing(&target, from), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, BearingTable,
    ::testing::Values(
        BearingCase{"Right", 50.0f, 0.0f, 0.0},
        BearingCase{"Below", 0.0f, 50.0f, degreesOf(std::acos(0.0))},
        BearingCase{"Left", -50.0f, 0.0f, degreesOf(std::acos(-1.0))},
        BearingCase{"Above", 0.0f, -50.0f, 360.0 - degreesOf(std::acos(0.0))},
        BearingCase{"BelowRight", 30.0f, 30.0f, degreesOf(std::acos(1.0 / std::sqrt(2.0)))},
        BearingCase{"AboveRight", 30.0f, -30.0f, 360.0 - degreesOf(std::acos(1.0 / std::sqrt(2.0)))},
        BearingCase{"AboveLeft", -30.0f, -40.0f, 360.0 - degreesOf(std::acos(-0.6))}),
    [](const ::testing::TestParamInfo<BearingCase>& info) { return info.param.name; });

TEST(Geometry, BearingValuesShowTheRoughPi)
{
    // The constant 3.142 puts straight down a little under 90 and straight left a little under
    // 180; with π they would be exactly 90 and 180.
    const Actor from = actorAt(100.0f, 100.0f);
    const Actor below = actorAt(100.0f, 180.0f);
    const Actor left = actorAt(20.0f, 100.0f);
    EXPECT_LT(bearing(&below, from), 90.0);
    EXPECT_NEAR(bearing(&below, from), 89.98833, 1e-5);
    EXPECT_LT(bearing(&left, from), 180.0);
    EXPECT_NEAR(bearing(&left, from), 179.97666, 1e-5);
}

TEST(Geometry, BearingAtTheSamePointIsTheRotation)
{
    Actor from = actorAt(250.0f, 250.0f);
    const Actor target = actorAt(250.0f, 250.0f);
    // The rotation counts, not the heading field.
    from.heading = 123.0f;
    from.setRotation(725.0f);
    EXPECT_DOUBLE_EQ(bearing(&target, from), 5.0);
    from.setRotation(-30.0f);
    EXPECT_DOUBLE_EQ(bearing(&target, from), 330.0);
}

TEST(Geometry, NoTargetGivesMinusOne)
{
    const Actor from = actorAt(10.0f, 20.0f);
    EXPECT_EQ(distance(nullptr, from), -1.0);
    EXPECT_EQ(bearing(nullptr, from), -1.0);
}

TEST(Geometry, DistanceIsEuclideanInDouble)
{
    const Actor a = actorAt(100.0f, 200.0f);
    const Actor b = actorAt(130.0f, 240.0f);
    EXPECT_DOUBLE_EQ(distance(&b, a), 50.0);
    EXPECT_DOUBLE_EQ(distance(&a, b), 50.0);
    EXPECT_DOUBLE_EQ(distance(&a, a), 0.0);

    // A float square root would stop at 1.41421354.
    const Actor c = actorAt(101.0f, 201.0f);
    EXPECT_DOUBLE_EQ(distance(&c, a), std::sqrt(2.0));
    EXPECT_NE(distance(&c, a), static_cast<double>(std::sqrt(2.0f)));
}

TEST(Geometry, CurrentHeadingBringsTheRotationIntoRange)
{
    // The actor keeps its rotation in [0, 360] itself; what matters is that the helper answers
    // the rotation the actor holds, and keeps a rotation that has become exactly 360.
    struct Case {
        float rotation;
        float expected;
    };
    const Case cases[] = {{-30.0f, 330.0f}, {725.0f, 5.0f}, {0.0f, 0.0f},   {360.0f, 0.0f},
                          {359.5f, 359.5f}, {-360.0f, 0.0f}, {-1e-5f, 360.0f}};
    for (const Case& c : cases) {
        Actor actor;
        actor.heading = 42.0f;
        actor.setRotation(c.rotation);
        const float heading = currentHeading(actor);
        EXPECT_FLOAT_EQ(heading, c.expected) << "rotation " << c.rotation;
        EXPECT_GE(heading, 0.0f);
        EXPECT_LE(heading, 360.0f);
    }
}
