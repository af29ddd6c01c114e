#include "actors/SmartBug.hpp"

#include "actors/Geometry.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int geneTotal = 65;
// Biases of the two output neurons: the output layer's blocks follow the 7 hidden blocks of 7.
constexpr int firstOutputBias = 49;
constexpr int secondOutputBias = 57;
constexpr double logisticBase = 2.71828;

// The activation that makes a neuron of the network answer p.
double activationFor(double p)
{
    return -std::log(1.0 / p - 1.0) / std::log(logisticBase);
}

// Genes that make the network answer (out0, out1) whatever it senses.
void giveOutputs(SmartBug& bug, double out0, double out1)
{
    std::fill(bug.genes.begin(), bug.genes.end(), 0.0);
    bug.genes[firstOutputBias] = activationFor(out0);
    bug.genes[secondOutputBias] = activationFor(out1);
}

// Where a ladybug at `start` ends after moving `moved` px along `heading` (degrees, 3.142).
sf::Vector2f movedAlong(sf::Vector2f start, float heading, double moved)
{
    const double radians = heading * 3.142 / 180.0;
    const float step = static_cast<float>(moved);
    return {start.x + static_cast<float>(std::cos(radians) * step),
            start.y + static_cast<float>(std::sin(radians) * step)};
}

std::array<double, 3> foodInputs(const SmartBug& bug)
{
    const auto& in = bug.senses;
    return {in[0], in[1], in[2]};
}

std::array<double, 3> hazardInputs(const SmartBug& bug)
{
    const auto& in = bug.senses;
    return {in[3], in[4], in[5]};
}

class SmartBugTest : public ::testing::Test {
protected:
    SmartBug& bugAt(float x, float y, float heading = 0.0f)
    {
        SmartBug& bug = world.addBugAt(x, y, 1000.0);
        bug.heading = heading;
        bug.sprite.setRotation(heading);
        return bug;
    }

    TestSimulation world;
};

} // namespace

TEST_F(SmartBugTest, NewLadybugHasOneGenePerWeightAndNothingElse)
{
    EXPECT_EQ(world.shared.brain.weightCount(), geneTotal);
    const SmartBug bug(world.shared, world.random);
    ASSERT_EQ(bug.senses.size(), 6u);
    for (const double input : bug.senses)
        EXPECT_EQ(input, 0.0);
    EXPECT_EQ(bug.genes.size(), static_cast<std::size_t>(geneTotal));
    EXPECT_EQ(bug.fitness, 1.0);
    EXPECT_EQ(bug.energy, 0.0);
    EXPECT_EQ(bug.target, nullptr);
    EXPECT_EQ(bug.hazard, nullptr);
    EXPECT_EQ(bug.heading, 0.0f);
    EXPECT_TRUE(bug.visible);
}

namespace {

// A target straight to the right (bearing 0) and a sprite turned by 360 − rel put the target at
// exactly rel degrees; a hazard on the same line 50 px away sits at the same rel. The receptors
// measure from the sprite's rotation, so the heading field is left elsewhere. Each case gives the
// inputs of both codings: the design's, and the linear one that swaps the two shares.
struct SectorCase {
    int rel;
    std::array<double, 3> food;
    std::array<double, 3> hazard;
    std::array<double, 3> linearFood;
    std::array<double, 3> linearHazard;
};

void PrintTo(const SectorCase& c, std::ostream* os)
{
    *os << "rel " << c.rel;
}

class SectorCoding : public SmartBugTest, public ::testing::WithParamInterface<SectorCase> {};

} // namespace

TEST_P(SectorCoding, SpreadsTheDirectionOverThreeReceptors)
{
    const SectorCase& c = GetParam();
    SmartBug& bug = bugAt(500.0f, 500.0f, 45.0f);
    bug.sprite.setRotation(c.rel == 0 ? 0.0f : 360.0f - static_cast<float>(c.rel));
    bug.target = &world.addFoodAt(700.0f, 500.0f);
    bug.hazard = &world.addHazardAt(550.0f, 500.0f);

    EXPECT_EQ(world.shared.receptorCoding, SmartBug::ReceptorCoding::design) << "the design's coding by default";
    bug.update(0.1f);
    EXPECT_EQ(foodInputs(bug), c.food);
    EXPECT_EQ(hazardInputs(bug), c.hazard);

    // The same direction again, the ladybug put back where it was.
    bug.sprite.setPosition(500.0f, 500.0f);
    bug.sprite.setRotation(c.rel == 0 ? 0.0f : 360.0f - static_cast<float>(c.rel));
    world.shared.receptorCoding = SmartBug::ReceptorCoding::linear;
    bug.update(0.1f);
    EXPECT_EQ(foodInputs(bug), c.linearFood) << "linear";
    EXPECT_EQ(hazardInputs(bug), c.linearHazard) << "linear";
}

// On a sector's axis (food at 0 and 120, hazard at 60 and 300 become 120 and 360) the design
// gives three zeros and the linear coding a single 1.
INSTANTIATE_TEST_SUITE_P(
    SmartBug, SectorCoding,
    ::testing::Values(SectorCase{0, {0, 0, 0}, {0.5, 0.5, 0}, {1, 0, 0}, {0.5, 0.5, 0}},
                      SectorCase{30, {0.25, 0.75, 0}, {0.75, 0.25, 0}, {0.75, 0.25, 0}, {0.25, 0.75, 0}},
                      SectorCase{60, {0.5, 0.5, 0}, {0, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}},
                      SectorCase{90, {0.75, 0.25, 0}, {0, 0.25, 0.75}, {0.25, 0.75, 0}, {0, 0.75, 0.25}},
                      SectorCase{120, {0, 0, 0}, {0, 0.5, 0.5}, {0, 1, 0}, {0, 0.5, 0.5}},
                      SectorCase{180, {0, 0.5, 0.5}, {0, 0, 0}, {0, 0.5, 0.5}, {0, 0, 1}},
                      SectorCase{300, {0.5, 0, 0.5}, {0, 0, 0}, {0.5, 0, 0.5}, {1, 0, 0}},
                      SectorCase{330, {0.25, 0, 0.75}, {0.25, 0.75, 0}, {0.75, 0, 0.25}, {0.75, 0.25, 0}}),
    [](const ::testing::TestParamInfo<SectorCase>& info) { return "Rel" + std::to_string(info.param.rel); });

TEST_F(SmartBugTest, HazardReceptorsStayOffFromAHundredPixels)
{
    struct Case {
        float hazardX;
        std::array<double, 3> expected;
    };
    const Case cases[] = {{599.0f, {0.5, 0.5, 0}}, {600.0f, {0, 0, 0}}, {650.0f, {0, 0, 0}}};
    for (const Case& c : cases) {
        SmartBug& bug = bugAt(500.0f, 500.0f);
        bug.target = &world.addFoodAt(900.0f, 500.0f);
        bug.hazard = &world.addHazardAt(c.hazardX, 500.0f);
        bug.update(0.1f);
        EXPECT_EQ(hazardInputs(bug), c.expected) << "hazard at x " << c.hazardX;
    }

    SmartBug& unthreatened = bugAt(500.0f, 500.0f);
    unthreatened.target = &world.addFoodAt(900.0f, 500.0f);
    unthreatened.update(0.1f);
    EXPECT_EQ(hazardInputs(unthreatened), (std::array<double, 3>{0, 0, 0})) << "no hazard";
}

TEST_F(SmartBugTest, EveryStepRewritesAllSixInputs)
{
    SmartBug& bug = bugAt(500.0f, 500.0f, 330.0f);
    bug.target = &world.addFoodAt(700.0f, 500.0f);
    Hazard& hazard = world.addHazardAt(550.0f, 500.0f);
    bug.hazard = &hazard;
    bug.update(0.1f);
    ASSERT_EQ(foodInputs(bug), (std::array<double, 3>{0.25, 0.75, 0}));
    ASSERT_EQ(hazardInputs(bug), (std::array<double, 3>{0.75, 0.25, 0}));

    // Target dead ahead and hazard out of reach: nothing may be left from the last step.
    bug.sprite.setPosition(500.0f, 500.0f);
    bug.heading = 0.0f;
    bug.sprite.setRotation(0.0f);
    hazard.sprite.setPosition(650.0f, 500.0f);
    bug.update(0.1f);
    EXPECT_EQ(foodInputs(bug), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(hazardInputs(bug), (std::array<double, 3>{0, 0, 0}));
}

namespace {

struct EatCase {
    std::string name;
    float foodDx;
    float foodDy;
    bool eats;
};

void PrintTo(const EatCase& c, std::ostream* os)
{
    *os << c.name;
}

class Eating : public SmartBugTest, public ::testing::WithParamInterface<EatCase> {};

} // namespace

TEST_P(Eating, WithinTwentyFivePixelsEatsInsteadOfMoving)
{
    const EatCase& c = GetParam();
    SmartBug& bug = bugAt(300.0f, 300.0f);
    giveOutputs(bug, 0.5, 0.5);
    Food& food = world.addFoodAt(300.0f + c.foodDx, 300.0f + c.foodDy);
    bug.target = &food;

    bug.update(0.1f);
    if (c.eats) {
        EXPECT_TRUE(food.eaten);
        EXPECT_EQ(bug.energy, 1100.0);
        EXPECT_EQ(bug.sprite.getPosition(), sf::Vector2f(300.0f, 300.0f));
        EXPECT_EQ(bug.heading, 0.0f);
        EXPECT_EQ(bug.fitness, 1.0);
    } else {
        EXPECT_FALSE(food.eaten);
        // Straight on at full speed for 0.1 s.
        EXPECT_FLOAT_EQ(bug.sprite.getPosition().x, 320.0f);
        EXPECT_DOUBLE_EQ(bug.energy, 1000.0 - 200.0 * 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(SmartBug, Eating,
                         ::testing::Values(EatCase{"JustInside", 24.9f, 0.0f, true},
                                           EatCase{"OnTheRadius", 25.0f, 0.0f, false},
                                           EatCase{"DiagonallyInside", 17.6f, 17.6f, true},
                                           EatCase{"DiagonallyOutside", 17.7f, 17.7f, false},
                                           EatCase{"SamePoint", 0.0f, 0.0f, true}),
                         [](const ::testing::TestParamInfo<EatCase>& info) { return info.param.name; });

TEST_F(SmartBugTest, FoodAlreadyEatenStillFeeds)
{
    SmartBug& bug = bugAt(300.0f, 300.0f);
    Food& food = world.addFoodAt(310.0f, 300.0f);
    food.eaten = true;
    bug.target = &food;
    bug.update(0.1f);
    EXPECT_TRUE(food.eaten);
    EXPECT_EQ(bug.energy, 1100.0);
}

TEST_F(SmartBugTest, TwoLadybugsAtOneFoodBothEat)
{
    Food& food = world.addFoodAt(300.0f, 300.0f);
    SmartBug& first = bugAt(290.0f, 300.0f);
    SmartBug& second = bugAt(300.0f, 315.0f);
    first.target = &food;
    second.target = &food;

    world.actors.updateAll(0.1f);
    EXPECT_TRUE(food.eaten);
    EXPECT_EQ(first.energy, 1100.0);
    EXPECT_EQ(second.energy, 1100.0);
}

namespace {

// One step driven by network outputs; roundTurn and roundMove are the round values the
// outputs stand for, checked to a tolerance, while heading, position and energy are checked
// exactly against the outputs the network really produced.
struct MotionCase {
    std::string name;
    double out0;
    double out1;
    float seconds;
    float startHeading;
    double roundTurn;
    double roundMove;
};

void PrintTo(const MotionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Motion : public SmartBugTest, public ::testing::WithParamInterface<MotionCase> {};

float wrappedOnce(float heading)
{
    if (heading < 0.0f)
        heading += 360.0f;
    if (heading > 360.0f)
        heading -= 360.0f;
    return heading;
}

} // namespace

TEST_P(Motion, OutputsSetTurnSpeedAndEnergy)
{
    const MotionCase& c = GetParam();
    const sf::Vector2f start(500.0f, 500.0f);
    SmartBug& bug = bugAt(start.x, start.y, c.startHeading);
    giveOutputs(bug, c.out0, c.out1);
    Food& food = world.addFoodAt(1500.0f, 900.0f);
    bug.target = &food;

    bug.update(c.seconds);

    const double* outputs = world.shared.brain.layers.front().outputs.get();
    EXPECT_NEAR(outputs[0], c.out0, 1e-12);
    EXPECT_NEAR(outputs[1], c.out1, 1e-12);

    const double o = outputs[0] - outputs[1];
    const double turned = o * 180.0 * c.seconds;
    const double moved = (200.0 - std::fabs(o) * 200.0) * c.seconds;
    const float heading = wrappedOnce(c.startHeading + static_cast<float>(turned));
    EXPECT_NEAR(turned, c.roundTurn, 1e-9);
    EXPECT_NEAR(moved, c.roundMove, 1e-9);

    EXPECT_EQ(bug.heading, heading);
    EXPECT_NEAR(bug.heading, wrappedOnce(c.startHeading + static_cast<float>(c.roundTurn)), 1e-4);
    EXPECT_FLOAT_EQ(bug.sprite.getRotation(), std::fmod(heading, 360.0f));

    const sf::Vector2f end = movedAlong(start, heading, moved);
    EXPECT_FLOAT_EQ(bug.sprite.getPosition().x, end.x);
    EXPECT_FLOAT_EQ(bug.sprite.getPosition().y, end.y);
    EXPECT_NEAR(distanceBetween(bug.sprite.getPosition(), start), c.roundMove, 1e-4);

    EXPECT_DOUBLE_EQ(bug.energy, 1000.0 - (std::fabs(turned) + moved));
    EXPECT_NEAR(bug.energy, 1000.0 - (std::fabs(c.roundTurn) + c.roundMove), 1e-9);

    const sf::Vector2f foodAt = food.sprite.getPosition();
    const double gained = distanceBetween(foodAt, start) - distanceBetween(foodAt, end);
    EXPECT_NEAR(bug.fitness, 1.0 + c.seconds * gained, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    SmartBug, Motion,
    ::testing::Values(MotionCase{"HardClockwise", 0.9, 0.1, 0.5f, 0.0f, 72.0, 20.0},
                      MotionCase{"HardAnticlockwise", 0.1, 0.9, 0.5f, 0.0f, -72.0, 20.0},
                      MotionCase{"ClockwiseAcrossZero", 0.9, 0.1, 0.5f, 300.0f, 72.0, 20.0},
                      MotionCase{"GentleClockwise", 0.6, 0.4, 0.25f, 10.0f, 9.0, 40.0},
                      // Equal outputs: every gene is 0.
                      MotionCase{"StraightOnRight", 0.5, 0.5, 0.25f, 0.0f, 0.0, 50.0},
                      // With 3.142 for π, "down" drifts a hundredth of a pixel to the left.
                      MotionCase{"StraightOnDown", 0.5, 0.5, 0.25f, 90.0f, 0.0, 50.0}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return info.param.name; });

TEST_F(SmartBugTest, EachLadybugSteersByItsOwnGenes)
{
    SmartBug& straight = bugAt(300.0f, 300.0f);
    SmartBug& turner = bugAt(600.0f, 300.0f);
    SmartBug& straightAgain = bugAt(900.0f, 300.0f);
    giveOutputs(straight, 0.5, 0.5);
    giveOutputs(turner, 0.9, 0.1);
    giveOutputs(straightAgain, 0.5, 0.5);
    Food& food = world.addFoodAt(600.0f, 900.0f);
    straight.target = turner.target = straightAgain.target = &food;

    world.actors.updateAll(0.5f);
    EXPECT_EQ(straight.heading, 0.0f);
    EXPECT_NEAR(turner.heading, 72.0f, 1e-4);
    EXPECT_EQ(straightAgain.heading, 0.0f);
}

namespace {

// Ladybug at (500, 500) heading right with all genes 0: it moves 200 × seconds px to the right.
struct FitnessCase {
    std::string name;
    double startFitness;
    bool withHazard;
    sf::Vector2f hazardAt;
    sf::Vector2f foodAt;
    float seconds;
    double expected;
};

void PrintTo(const FitnessCase& c, std::ostream* os)
{
    *os << c.name;
}

class Fitness : public SmartBugTest, public ::testing::WithParamInterface<FitnessCase> {};

} // namespace

TEST_P(Fitness, ScoresGroundGainedOrHazardCloseness)
{
    const FitnessCase& c = GetParam();
    SmartBug& bug = bugAt(500.0f, 500.0f);
    giveOutputs(bug, 0.5, 0.5);
    bug.fitness = c.startFitness;
    bug.target = &world.addFoodAt(c.foodAt.x, c.foodAt.y);
    if (c.withHazard)
        bug.hazard = &world.addHazardAt(c.hazardAt.x, c.hazardAt.y);

    bug.update(c.seconds);
    EXPECT_NEAR(bug.fitness, c.expected, 1e-9);
    EXPECT_GE(bug.fitness, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    SmartBug, Fitness,
    ::testing::Values(
        // 400 px from the food before, 300 after.
        FitnessCase{"NoHazard", 1.0, false, {}, {900.0f, 500.0f}, 0.5f, 1.0 + 0.5 * (400.0 - 300.0)},
        FitnessCase{"HazardAtHundredBeside", 1.0, true, {500.0f, 600.0f}, {900.0f, 500.0f}, 0.5f,
                    1.0 + 0.5 * (std::sqrt(2.0) * 100.0 + 400.0 - 300.0 - 100.0)},
        FitnessCase{"HazardAtHundredBehind", 1.0, true, {400.0f, 500.0f}, {900.0f, 500.0f}, 0.5f,
                    1.0 + 0.5 * (200.0 + 400.0 - 300.0 - 100.0)},
        FitnessCase{"HazardAtNinetyNine", 1.0, true, {500.0f, 599.0f}, {900.0f, 500.0f}, 0.5f,
                    1.0 - 1.0 * 0.5},
        FitnessCase{"HazardAtSixty", 100.0, true, {500.0f, 440.0f}, {900.0f, 500.0f}, 0.5f,
                    100.0 - 40.0 * 0.5},
        FitnessCase{"HazardAtNinetyNineAhead", 3.0, true, {599.0f, 500.0f}, {900.0f, 500.0f}, 2.0f,
                    3.0 - 1.0 * 2.0},
        FitnessCase{"HazardLossStopsAtZero", 0.2, true, {500.0f, 550.0f}, {900.0f, 500.0f}, 1.0f, 0.0},
        FitnessCase{"FoodLossStopsAtZero", 1.0, false, {}, {100.0f, 500.0f}, 0.5f, 0.0}),
    [](const ::testing::TestParamInfo<FitnessCase>& info) { return info.param.name; });

TEST_F(SmartBugTest, HazardPenaltyIgnoresTheMove)
{
    const std::array<std::array<double, 2>, 3> outputs{{{0.5, 0.5}, {0.9, 0.1}, {0.2, 0.7}}};
    for (const auto& out : outputs) {
        SmartBug& bug = bugAt(500.0f, 500.0f, 45.0f);
        giveOutputs(bug, out[0], out[1]);
        bug.target = &world.addFoodAt(900.0f, 900.0f);
        bug.hazard = &world.addHazardAt(401.0f, 500.0f);
        bug.update(0.5f);
        EXPECT_DOUBLE_EQ(bug.fitness, 0.5) << "outputs " << out[0] << ", " << out[1];
    }
}

namespace {

enum class TargetAt { none, near, far };

struct IdleCase {
    std::string name;
    TargetAt target;
    double energy;
};

void PrintTo(const IdleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Idle : public SmartBugTest, public ::testing::WithParamInterface<IdleCase> {};

} // namespace

TEST_P(Idle, WithoutTargetOrEnergyNothingChanges)
{
    const IdleCase& c = GetParam();
    SmartBug& bug = bugAt(500.0f, 500.0f, 30.0f);
    bug.energy = c.energy;
    bug.fitness = 7.0;
    Food& near = world.addFoodAt(510.0f, 500.0f);
    Food& far = world.addFoodAt(900.0f, 500.0f);
    bug.hazard = &world.addHazardAt(520.0f, 520.0f);
    if (c.target == TargetAt::near)
        bug.target = &near;
    else if (c.target == TargetAt::far)
        bug.target = &far;

    bug.update(0.5f);
    EXPECT_EQ(bug.sprite.getPosition(), sf::Vector2f(500.0f, 500.0f));
    EXPECT_EQ(bug.heading, 30.0f);
    EXPECT_EQ(bug.sprite.getRotation(), 30.0f);
    EXPECT_EQ(bug.energy, c.energy);
    EXPECT_EQ(bug.fitness, 7.0);
    EXPECT_FALSE(near.eaten);
}

INSTANTIATE_TEST_SUITE_P(SmartBug, Idle,
                         ::testing::Values(IdleCase{"NoTarget", TargetAt::none, 1000.0},
                                           IdleCase{"NoEnergy", TargetAt::far, 0.0},
                                           IdleCase{"NegativeEnergy", TargetAt::far, -5.0},
                                           IdleCase{"NoEnergyBesideFood", TargetAt::near, 0.0}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

namespace {

struct TurnCase {
    std::string name;
    float start;
    float degrees;
    float heading;
    float rotation;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class Turn : public SmartBugTest, public ::testing::WithParamInterface<TurnCase> {};

} // namespace

TEST_P(Turn, AddsAndWrapsOnce)
{
    const TurnCase& c = GetParam();
    SmartBug& bug = bugAt(100.0f, 100.0f, c.start);
    bug.turn(c.degrees);
    EXPECT_EQ(bug.heading, c.heading);
    EXPECT_EQ(bug.sprite.getRotation(), c.rotation);
}

INSTANTIATE_TEST_SUITE_P(
    SmartBug, Turn,
    ::testing::Values(TurnCase{"PastFullCircle", 355.0f, 10.0f, 5.0f, 5.0f},
                      TurnCase{"BackPastZero", 5.0f, -10.0f, 355.0f, 355.0f},
                      TurnCase{"MoreThanACircle", 0.0f, 400.0f, 40.0f, 40.0f},
                      TurnCase{"WithinRange", 100.0f, -30.5f, 69.5f, 69.5f},
                      TurnCase{"ExactlyZeroStays", 10.0f, -10.0f, 0.0f, 0.0f},
                      TurnCase{"FromMinusCircleToZero", 0.0f, -360.0f, 0.0f, 0.0f},
                      // The heading keeps 360; the sprite itself shows it as 0.
                      TurnCase{"ExactlyThreeSixtyStays", 350.0f, 10.0f, 360.0f, 0.0f},
                      TurnCase{"OnlyOneWrapUp", 0.0f, 800.0f, 440.0f, 80.0f},
                      TurnCase{"OnlyOneWrapDown", 0.0f, -400.0f, -40.0f, 320.0f}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

namespace {

// Everything one update may change, compared bit for bit.
struct BugState {
    sf::Vector2f position;
    float rotation = 0.0f;
    float heading = 0.0f;
    double fitness = 0.0;
    double energy = 0.0;
    bool targetEaten = false;
    std::array<double, 6> inputs{};
};

BugState stateOf(const SmartBug& bug)
{
    BugState state;
    state.position = bug.sprite.getPosition();
    state.rotation = bug.sprite.getRotation();
    state.heading = bug.heading;
    state.fitness = bug.fitness;
    state.energy = bug.energy;
    state.targetEaten = bug.target && bug.target->eaten;
    std::copy(bug.senses.begin(), bug.senses.end(), state.inputs.begin());
    return state;
}

void restore(SmartBug& bug, const BugState& state)
{
    bug.sprite.setPosition(state.position);
    bug.sprite.setRotation(state.rotation);
    bug.heading = state.heading;
    bug.fitness = state.fitness;
    bug.energy = state.energy;
    if (bug.target)
        bug.target->eaten = state.targetEaten;
    std::copy(state.inputs.begin(), state.inputs.end(), bug.senses.begin());
}

template <typename T>
std::string bitsOf(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    std::ostringstream out;
    out << value << " [" << std::hex;
    for (std::size_t i = sizeof(T); i-- > 0;)
        out << std::setw(2) << std::setfill('0') << static_cast<int>(bytes[i]);
    out << "]";
    return out.str();
}

// Both states written out with every value's bits, so equal text is bit-for-bit equality.
std::string describe(const BugState& s)
{
    std::ostringstream out;
    out << "at " << bitsOf(s.position.x) << ", " << bitsOf(s.position.y) << "; rotation "
        << bitsOf(s.rotation) << "; heading " << bitsOf(s.heading) << "; fitness " << bitsOf(s.fitness)
        << "; energy " << bitsOf(s.energy) << "; eaten " << s.targetEaten << "; inputs";
    for (const double input : s.inputs)
        out << " " << bitsOf(input);
    return out.str();
}

// Spreads f over the three receptors from `first`, with the library's rounding functions.
void spreadOver(double f, double* first)
{
    const int c = static_cast<int>(std::ceil(f));
    const int k = static_cast<int>(std::floor(f));
    const double fraction = f - std::trunc(f);
    first[c % 3] = 1.0 - fraction;
    first[k % 3] = fraction;
}

double relativeTo(const Actor* other, const SmartBug& bug)
{
    double rel = bearing(other, bug) - currentHeading(bug);
    if (rel < 0.0)
        rel += 360.0;
    return rel;
}

// One update written step by step from the shared helpers, the sprite's own move and the network;
// the ladybug is left as it was and the state it reached is returned.
BugState updatedStepByStep(SmartBug& bug, float seconds)
{
    const BugState before = stateOf(bug);
    if (bug.target && bug.energy > 0.0) {
        double* inputs = bug.senses.data();
        if (distance(bug.target, bug) < 25.0) {
            bug.target->eaten = true;
            bug.energy += 100.0;
        } else {
            std::fill(inputs, inputs + 6, 0.0);
            spreadOver(relativeTo(bug.target, bug) / 120.0, inputs);
            double l = 0.0;
            double hb = 0.0;
            if (bug.hazard) {
                hb = distance(bug.hazard, bug);
                l = 100.0 - hb;
                if (l > 0.0)
                    spreadOver((relativeTo(bug.hazard, bug) + 60.0) / 120.0, inputs + 3);
            }
            bug.shared->brain.weights = bug.genes.data();
            const double* out = bug.shared->brain.feedForward(inputs);
            const double o = out[0] - out[1];
            const double t = o * 180.0 * seconds;
            bug.turn(static_cast<float>(t));
            const double u = (200.0 - std::fabs(o) * 200.0) * seconds;
            const double fb = distance(bug.target, bug);
            const double r = bug.heading * 3.142 / 180.0;
            const float step = static_cast<float>(u);
            bug.sprite.move(static_cast<float>(std::cos(r) * step), static_cast<float>(std::sin(r) * step));
            const double fa = distance(bug.target, bug);
            const double ha = bug.hazard ? distance(bug.hazard, bug) : 0.0;
            if (l > 0.0)
                bug.fitness -= l * seconds;
            else
                bug.fitness += seconds * (ha + (fb - fa - hb));
            if (bug.fitness < 0.0)
                bug.fitness = 0.0;
            bug.energy -= std::fabs(t) + u;
        }
    }
    const BugState after = stateOf(bug);
    restore(bug, before);
    return after;
}

} // namespace

// Seeded runs of ladybugs among food and hazards, with the world changing under them between
// steps as the program changes it: food moves or is eaten, targets and hazards switch, ladybugs
// are placed anew or turned, energy runs out. Every update must land on exactly the values the
// steps give when written out one by one.
TEST_F(SmartBugTest, UpdateGivesExactlyTheValuesOfItsStepsWrittenOut)
{
    std::mt19937 draw(20261217);
    auto uniform = [&](double low, double high) {
        return static_cast<float>(std::uniform_real_distribution<double>(low, high)(draw));
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(draw); };
    auto near = [&](sf::Vector2f at, double reach) {
        return sf::Vector2f(at.x + uniform(-reach, reach), at.y + uniform(-reach, reach));
    };
    std::vector<Food*> food;
    for (int i = 0; i < 4; ++i)
        food.push_back(&world.addFoodAt(uniform(0, 1920), uniform(0, 1080)));
    std::vector<Hazard*> hazards;
    for (int i = 0; i < 3; ++i)
        hazards.push_back(&world.addHazardAt(uniform(0, 1920), uniform(0, 1080)));

    constexpr int runs = 300;
    constexpr int stepsPerRun = 40;
    for (int run = 0; run < runs; ++run) {
        SmartBug& bug = bugAt(uniform(0, 1920), uniform(0, 1080), uniform(0, 360));
        bug.fitness = uniform(0, 3);
        bug.target = food[draw() % food.size()];
        bug.target->sprite.setPosition(near(bug.sprite.getPosition(), 300));
        bug.target->eaten = false;
        for (int step = 0; step < stepsPerRun; ++step) {
            const sf::Vector2f at = bug.sprite.getPosition();
            if (bug.target && chance(0.1))
                bug.target->sprite.setPosition(near(at, chance(0.3) ? 30 : 300));
            if (bug.target && chance(0.05))
                bug.target->eaten = !bug.target->eaten;
            if (chance(0.05))
                bug.target = chance(0.1) ? nullptr : food[draw() % food.size()];
            if (chance(0.15)) {
                bug.hazard = chance(0.2) ? nullptr : hazards[draw() % hazards.size()];
                if (bug.hazard)
                    bug.hazard->sprite.setPosition(chance(0.1) ? at : near(at, 150));
            }
            if (chance(0.05))
                bug.sprite.setPosition(uniform(0, 1920), uniform(0, 1080));
            if (chance(0.05)) {
                bug.heading = chance(0.3) ? 120.0f * static_cast<float>(draw() % 4) : uniform(-50, 400);
                bug.sprite.setRotation(bug.heading);
            }
            if (chance(0.03))
                bug.energy = chance(0.5) ? 0.0 : uniform(-5, 3);
            const float seconds = chance(0.8) ? 1.0f / 60.0f : uniform(0.001, 3.0);

            const BugState expected = updatedStepByStep(bug, seconds);
            bug.update(seconds);
            const BugState actual = stateOf(bug);
            ASSERT_EQ(describe(actual), describe(expected)) << "run " << run << ", step " << step;
            if (bug.energy <= 0.0)
                bug.energy = 1000.0;
        }
    }
}
