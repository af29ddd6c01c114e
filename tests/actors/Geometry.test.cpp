#include "actors/Actor.hpp"
#include "actors/Geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

namespace {

/// How far the fast maths' direction may stray from `bearingBetween`: the polynomial's 4e-8
/// radians, in degrees of 3.142.
constexpr double fastBearingTolerance = 3e-6;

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

TEST_P(BearingTable, TheFastMathsFindTheSameDirectionInTheSameDegrees)
{
    const BearingCase& c = GetParam();
    const sf::Vector2f from(400.0f, 300.0f);
    EXPECT_NEAR(fastBearingBetween({400.0f + c.dx, 300.0f + c.dy}, from, 0.0f), c.expected, fastBearingTolerance);
}

TEST(Geometry, FastBearingStaysWithinItsToleranceAllRound)
{
    std::mt19937_64 draws(5);
    std::uniform_real_distribution<float> place(0.0f, 1920.0f);
    std::uniform_real_distribution<float> near(-3.0f, 3.0f);
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i) {
        const sf::Vector2f at(place(draws), place(draws));
        // Offsets along and close to the axes and the diagonals, where the polynomial's pieces
        // meet, as well as anywhere.
        sf::Vector2f to(place(draws), place(draws));
        if (i % 4 == 1)
            to = {at.x + near(draws), to.y};
        else if (i % 4 == 2)
            to = {to.x, at.y + near(draws)};
        else if (i % 4 == 3)
            to = {at.x + (to.x - at.x), at.y + (to.x - at.x) + near(draws)};
        const double d = distanceBetween(to, at);
        if (!(d > 0.0))
            continue;
        const double exact = bearingBetween(to, at, d, 0.0f);
        worst = std::max(worst, std::fabs(fastBearingBetween(to, at, 0.0f) - exact));
    }
    EXPECT_LE(worst, fastBearingTolerance);
    // At one point the direction is the facing, as `bearingBetween` has it.
    EXPECT_EQ(fastBearingBetween({5.0f, 5.0f}, {5.0f, 5.0f}, 123.5f), 123.5);
}

TEST(Geometry, FastHeadingVectorIsTheMovesCosineAndSine)
{
    double worst = 0.0;
    // Every hundredth of a degree round the circle, and beyond it either way.
    for (int i = -36000; i <= 72000; ++i) {
        const double degrees = i / 100.0;
        const double radians = degrees * roughPi / 180.0;
        const sf::Vector2<double> direction = fastHeadingVector(degrees);
        worst = std::max({worst, std::fabs(direction.x - std::cos(radians)), std::fabs(direction.y - std::sin(radians))});
    }
    EXPECT_LE(worst, 2e-9);
    EXPECT_EQ(fastHeadingVector(0.0), sf::Vector2<double>(1.0, 0.0));
}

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
