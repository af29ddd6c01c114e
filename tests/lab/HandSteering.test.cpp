#include "lab/HandSteering.hpp"

#include "actors/Geometry.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

// What a policy answers to what a ladybug senses, worked by hand: the full-turn angle is 30
// degrees, so a bearing b asks for b / 30 within -1..1.
struct SteerCase {
    const char* name;
    std::optional<double> margin;
    SteeringPolicy::Sensed sensed;
    double o;
};

void PrintTo(const SteerCase& c, std::ostream* os)
{
    *os << c.name;
}

SteeringPolicy::Sensed sensing(double targetBearing, double targetDistance, std::optional<double> hazardBearing = {},
    double hazardDistance = 0.0)
{
    SteeringPolicy::Sensed sensed;
    sensed.targetBearing = targetBearing;
    sensed.targetDistance = targetDistance;
    sensed.hazardBearing = hazardBearing;
    sensed.hazardDistance = hazardDistance;
    sensed.seconds = 0.1;
    return sensed;
}

class Steer : public testing::TestWithParam<SteerCase> {};

} // namespace

TEST_P(Steer, AnswersTheTurnWorkedByHand)
{
    const SteerCase& c = GetParam();
    const HandSteering steering = c.margin ? HandSteering::avoiding(*c.margin, 30.0) : HandSteering(30.0);
    EXPECT_NEAR(steering.steer(c.sensed), c.o, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(HandSteering, Steer,
    testing::Values(SteerCase{"StraightAhead", std::nullopt, sensing(0.0, 300.0), 0.0},
        SteerCase{"InProportionNearTheLine", std::nullopt, sensing(15.0, 300.0), 0.5},
        SteerCase{"AnticlockwiseInProportion", std::nullopt, sensing(-6.0, 300.0), -0.2},
        SteerCase{"FullRateAtTheFullTurnAngle", std::nullopt, sensing(30.0, 300.0), 1.0},
        SteerCase{"FullRateBeyond", std::nullopt, sensing(-170.0, 300.0), -1.0},
        // Pursuit does not look at hazards at all.
        SteerCase{"PursuitIgnoresAHazardAhead", std::nullopt, sensing(6.0, 300.0, 0.0, 10.0), 0.2},
        // A hazard 50 px straight ahead within a margin of 100, the food 10 degrees to its right
        // and beyond it: around its right side, 90 + 90 × (1 − 50/100) = 135 degrees: full rate.
        SteerCase{"AroundTheSideOfTheFood", 100.0, sensing(10.0, 300.0, 0.0, 50.0), 1.0},
        SteerCase{"AroundTheOtherSide", 100.0, sensing(-10.0, 300.0, 0.0, 50.0), -1.0},
        // At the margin's edge the ladybug heads along the tangent: hazard at -100 degrees, 99.99
        // px, food at -95: -100 + 90 + 90 × 0.0001 = -9.991 degrees, / 30.
        SteerCase{"AlongTheTangentAtTheEdge", 100.0, sensing(-95.0, 300.0, -100.0, 99.99), (-10.0 + 0.009) / 30.0},
        // The food 90 degrees or more off the hazard's direction: the hazard is not in the way.
        SteerCase{"HazardNotInTheWay", 100.0, sensing(20.0, 300.0, -70.0, 50.0), 20.0 / 30.0},
        SteerCase{"HazardBeyondTheMargin", 100.0, sensing(6.0, 300.0, 0.0, 100.0), 0.2},
        SteerCase{"HazardBeyondTheFood", 100.0, sensing(6.0, 40.0, 0.0, 50.0), 0.2},
        SteerCase{"HazardNotSensed", 100.0, sensing(6.0, 300.0), 0.2},
        // Across the back: the food at 170 lies 20 degrees anticlockwise of the hazard at -170,
        // so the way round is -170 - (90 + 18) = -278, that is 82 degrees: clockwise at full rate.
        SteerCase{"AcrossTheBack", 100.0, sensing(170.0, 300.0, -170.0, 80.0), 1.0}),
    [](const testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

namespace {

// One update of a ladybug at (500, 500) heading along +x, steered by a policy instead of its
// genes, worked by hand: the body turns o × 180 × s degrees and moves (200 − |o| × 200) × s px.
class SteeredUpdate : public testing::Test {
protected:
    SmartBug& bugAiming(float foodX, float foodY)
    {
        SmartBug& bug = world.addBugAt(500.0f, 500.0f);
        bug.target = &world.addFoodAt(foodX, foodY);
        return bug;
    }

    TestSimulation world;
};

} // namespace

TEST_F(SteeredUpdate, PursuitTurnsInProportionAndMovesAtTheSpeedLeft)
{
    const HandSteering pursue(30.0);
    world.setSteering(&pursue);
    SmartBug& bug = bugAiming(900.0f, 600.0f);
    // The program's bearing of (400, 100): acos(400 / 412.31) in degrees of 3.142 a half turn.
    const double bearing = std::acos(400.0 / std::hypot(400.0, 100.0)) * 180.0 / roughPi;
    const double o = bearing / 30.0;
    ASSERT_LT(o, 1.0);

    bug.update(0.1f);
    const double turned = o * 180.0 * 0.1f;
    const double moved = (200.0 - o * 200.0) * 0.1f;
    EXPECT_FLOAT_EQ(bug.heading, static_cast<float>(turned));
    const double radians = static_cast<float>(turned) * roughPi / 180.0;
    EXPECT_NEAR(bug.position.x, 500.0 + std::cos(radians) * moved, 1e-3);
    EXPECT_NEAR(bug.position.y, 500.0 + std::sin(radians) * moved, 1e-3);
    EXPECT_NEAR(bug.energy, testBugEnergy - turned - moved, 1e-9);
}

TEST_F(SteeredUpdate, FoodAtRightAnglesTurnsAtFullRateWithoutMoving)
{
    const HandSteering pursue(30.0);
    world.setSteering(&pursue);
    SmartBug& bug = bugAiming(500.0f, 800.0f);

    bug.update(0.1f);
    EXPECT_FLOAT_EQ(bug.heading, 18.0f);
    EXPECT_EQ(bug.position, sf::Vector2f(500.0f, 500.0f));
    // The turn of a step of 0.1f seconds, which is not quite a tenth.
    EXPECT_NEAR(bug.energy, testBugEnergy - 180.0 * 0.1f, 1e-9);
}

TEST_F(SteeredUpdate, TheNetworkSteersAgainWithoutAPolicy)
{
    const HandSteering pursue(30.0);
    world.setSteering(&pursue);
    SmartBug& bug = bugAiming(500.0f, 800.0f);
    world.setSteering(nullptr);
    // All genes 0: both outputs 0.5, so straight on at full speed.
    bug.genes.assign(bug.genes.size(), 0.0);

    bug.update(0.1f);
    EXPECT_EQ(bug.heading, 0.0f);
    EXPECT_FLOAT_EQ(bug.position.x, 520.0f);
}

// The avoid policy sees a hazard only as far as the receptors read it: 150 px away it is unseen
// at the program's sensing range, and steered around once --hazard-sense reaches it.
TEST_F(SteeredUpdate, AvoidanceSeesOnlyWithinTheSensingRange)
{
    const HandSteering avoid = HandSteering::avoiding(200.0, 30.0);
    world.setSteering(&avoid);
    SmartBug& unseeing = bugAiming(900.0f, 500.0f);
    unseeing.hazard = &world.addHazardAt(650.0f, 500.0f);
    unseeing.update(0.1f);
    EXPECT_EQ(unseeing.heading, 0.0f) << "straight at the food through the unseen hazard";
    EXPECT_FLOAT_EQ(unseeing.position.x, 520.0f);

    Rules rules = world.rules();
    rules.hazards.senseRange = 200.0;
    world.applyRules(rules);
    SmartBug& seeing = bugAiming(900.0f, 500.0f);
    seeing.hazard = unseeing.hazard;
    seeing.update(0.1f);
    // Food and hazard dead ahead: around the clockwise side, 90 + 90 × (1 − 150/200) = 112.5
    // degrees off: full rate, standing still.
    EXPECT_FLOAT_EQ(seeing.heading, 18.0f);
    EXPECT_EQ(seeing.position, sf::Vector2f(500.0f, 500.0f));
}
