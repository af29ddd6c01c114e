#include "actors/SmartBug.hpp"

#include "actors/Geometry.hpp"
#include "support/GeneTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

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
        bug.setRotation(heading);
        return bug;
    }

    TestSimulation world;
};

} // namespace

TEST_F(SmartBugTest, NewLadybugHasOneGenePerWeightAndNothingElse)
{
    EXPECT_EQ(static_cast<std::size_t>(world.network().weightCount()), networkGeneCount);
    LadybugBrain shared;
    Random random(1);
    const SmartBug bug(shared, random);
    ASSERT_EQ(bug.senses.size(), 6u);
    for (const double input : bug.senses)
        EXPECT_EQ(input, 0.0);
    EXPECT_EQ(bug.genes.size(), networkGeneCount);
    EXPECT_EQ(bug.fitness, 1.0);
    EXPECT_EQ(bug.energy, 0.0);
    EXPECT_EQ(bug.target, nullptr);
    EXPECT_EQ(bug.hazard, nullptr);
    EXPECT_EQ(bug.heading, 0.0f);
    EXPECT_TRUE(bug.visible);
}

namespace {

// A target straight to the right (bearing 0) and a ladybug turned by 360 − rel put the target at
// exactly rel degrees; a hazard on the same line 50 px away sits at the same rel. The receptors
// measure from the rotation, so the heading field is left elsewhere. Each case gives the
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
    bug.setRotation(c.rel == 0 ? 0.0f : 360.0f - static_cast<float>(c.rel));
    bug.target = &world.addFoodAt(700.0f, 500.0f);
    bug.hazard = &world.addHazardAt(550.0f, 500.0f);

    EXPECT_EQ(world.rules().receptorCoding, SmartBug::ReceptorCoding::design) << "the design's coding by default";
    bug.update(0.1f);
    EXPECT_EQ(foodInputs(bug), c.food);
    EXPECT_EQ(hazardInputs(bug), c.hazard);

    // The same direction again, the ladybug put back where it was.
    bug.position = {500.0f, 500.0f};
    bug.setRotation(c.rel == 0 ? 0.0f : 360.0f - static_cast<float>(c.rel));
    Rules linear = world.rules();
    linear.receptorCoding = SmartBug::ReceptorCoding::linear;
    world.applyRules(linear);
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
    bug.position = {500.0f, 500.0f};
    bug.heading = 0.0f;
    bug.setRotation(0.0f);
    hazard.position = {650.0f, 500.0f};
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
    bug.genes = genesAnswering(0.5, 0.5);
    Food& food = world.addFoodAt(300.0f + c.foodDx, 300.0f + c.foodDy);
    bug.target = &food;

    bug.update(0.1f);
    if (c.eats) {
        EXPECT_TRUE(food.eaten);
        EXPECT_EQ(bug.energy, 1100.0);
        EXPECT_EQ(bug.position, sf::Vector2f(300.0f, 300.0f));
        EXPECT_EQ(bug.heading, 0.0f);
        EXPECT_EQ(bug.fitness, 1.0);
    } else {
        EXPECT_FALSE(food.eaten);
        // Straight on at full speed for 0.1 s.
        EXPECT_FLOAT_EQ(bug.position.x, 320.0f);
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

    first.update(0.1f);
    second.update(0.1f);
    EXPECT_TRUE(food.eaten);
    EXPECT_EQ(first.energy, 1100.0);
    EXPECT_EQ(second.energy, 1100.0);
}

namespace {

// Genes whose network answers by hand: hidden neuron 0 reads food receptor 2 with weight 1000
// (gene 3) and hidden neuron 1 hazard receptor 3 with weight 1000 (gene 11), so each gives
// 1 / (1 + 2.71828^(-1000 × input)), which is exactly 1 for any input from 0.25 up and exactly 0.5
// for input 0; every other hidden neuron gives 0.5 and counts for nothing. Output 0 has bias −1000
// and weight 2000 on hidden neuron 1 (genes 49 and 51), output 1 the same on hidden neuron 0
// (genes 57 and 58): each output is 1 / (1 + 2.71828^0) = 0.5 while its receptor reads 0 and
// 1 / (1 + 2.71828^(−1000)) = 1 once it reads anything. So o = out0 − out1 is +0.5 with a hazard
// ahead (turn clockwise), −0.5 with food on the left (receptor 2: turn anticlockwise), 0 for both
// or neither.
const std::vector<double> steeringGenes =
    genesWith({{3, 1000.0}, {11, 1000.0}, {49, -1000.0}, {51, 2000.0}, {57, -1000.0}, {58, 2000.0}});

enum class Genes { steering, nineAndOne };

// One update of a ladybug at (500, 500) with energy and fitness as given, and every sense set
// to 9 beforehand (an update that moves rewrites all six). The target food stands on the +x
// axis, where acos gives exactly 0 whatever π is taken as, so a heading h puts it at rel 360 − h.
// The expected values are worked by hand in the comment of each case; positions to a thousandth
// of a pixel, which tells 3.142 from π (at 100 px they differ by up to 0.04 px).
struct UpdateCase {
    std::string name;
    Genes genes;
    float heading;
    sf::Vector2f food;
    std::optional<sf::Vector2f> hazard;
    double energy;
    double fitness;
    float seconds;

    SmartBug::Outcome outcome;
    std::array<double, 6> senses;
    std::array<double, 2> outputs; // the network's in a move
    float endHeading;
    sf::Vector2f end;
    double endEnergy;
    double endFitness;
    bool nearHazard;
};

void PrintTo(const UpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateWorkedByHand : public SmartBugTest, public ::testing::WithParamInterface<UpdateCase> {
protected:
    /// The case's ladybug at (500, 500), with its genes, energy, fitness, target food and hazard,
    /// and every sense set to 9.
    SmartBug& caseLadybug()
    {
        const UpdateCase& c = GetParam();
        SmartBug& bug = bugAt(500.0f, 500.0f, c.heading);
        if (c.genes == Genes::steering)
            bug.genes = steeringGenes;
        else
            bug.genes = genesAnswering(0.9, 0.1);
        bug.energy = c.energy;
        bug.fitness = c.fitness;
        bug.target = &world.addFoodAt(c.food.x, c.food.y);
        if (c.hazard)
            bug.hazard = &world.addHazardAt(c.hazard->x, c.hazard->y);
        bug.senses.fill(9.0);
        return bug;
    }

    /// The network's outputs in the move that `twin`, the ladybug before its update, makes by
    /// `advance` with buffers of its own; it must land where the update took `bug`.
    static std::array<double, 2> outputsOfTheSameMove(SmartBug& twin, const SmartBug& bug, float seconds)
    {
        double hidden[SmartBug::hiddenCount];
        std::array<double, 2> outputs{};
        twin.advance(seconds, twin.shared->hazardRules.isDefault(), hidden, outputs.data());
        EXPECT_EQ(twin.position, bug.position);
        return outputs;
    }
};

constexpr std::array<double, 6> untouched{9, 9, 9, 9, 9, 9};
constexpr std::array<double, 2> noMove{};
using Outcome = SmartBug::Outcome;

} // namespace

TEST_P(UpdateWorkedByHand, SensesTurnsMovesEatsAndScores)
{
    const UpdateCase& c = GetParam();
    SmartBug& bug = caseLadybug();
    Food& food = *bug.target;
    // The same ladybug before the update, to see the network's outputs of the same move.
    SmartBug twin = bug;

    bug.update(c.seconds);

    EXPECT_EQ(bug.lastUpdate.outcome, c.outcome);
    EXPECT_EQ(bug.senses, c.senses);
    EXPECT_NEAR(bug.heading, c.endHeading, 1e-4);
    EXPECT_NEAR(bug.rotation(), std::fmod(c.endHeading, 360.0f), 1e-4);
    EXPECT_NEAR(bug.position.x, c.end.x, 1e-3);
    EXPECT_NEAR(bug.position.y, c.end.y, 1e-3);
    EXPECT_NEAR(bug.energy, c.endEnergy, 1e-6);
    EXPECT_NEAR(bug.fitness, c.endFitness, 1e-3);
    EXPECT_EQ(food.eaten, c.outcome == Outcome::Ate);
    EXPECT_EQ(bug.lastUpdate.firstBite, c.outcome == Outcome::Ate);
    if (c.outcome == Outcome::Moved) {
        EXPECT_EQ(bug.lastUpdate.nearHazard, c.nearHazard);
        const std::array<double, 2> outputs = outputsOfTheSameMove(twin, bug, c.seconds);
        EXPECT_NEAR(outputs[0], c.outputs[0], 1e-12);
        EXPECT_NEAR(outputs[1], c.outputs[1], 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmartBug, UpdateWorkedByHand,
    ::testing::Values(
        // rel 0: all food receptors 0, no hazard: o = 0, no turn, 200 × 0.5 = 100 px along 0°
        // (cos 0 = 1, sin 0 = 0) to (600, 500). Energy 1000 − (0 + 100) = 900. Food 400 px away
        // before, 300 after: fitness 1 + 0.5 × (400 − 300) = 51.
        UpdateCase{"StraightOnToFoodAhead", Genes::steering, 0.0f, {900.0f, 500.0f}, std::nullopt, 1000.0, 1.0, 0.5f,
                   Outcome::Moved, {0, 0, 0, 0, 0, 0}, {0.5, 0.5}, 0.0f, {600.0f, 500.0f}, 900.0, 51.0, false},
        // Heading 30: rel 330, f = 2.75, c = 3 → input 0 = 0.25, k = 2 → input 2 = 0.75. Receptor 2
        // reads: out1 = 1, o = −0.5: turn −0.5 × 180 × 0.5 = −45° to −15 + 360 = 345, move
        // (200 − 100) × 0.5 = 50 px. r = 345 × 3.142 / 180 = 6.0221667, cos r = 0.9661276,
        // sin r = −0.2580648: (548.3064, 487.0968). Energy 1000 − (45 + 50) = 905. Food then
        // √(351.6936² + 12.9032²) = 351.9302 away: fitness 1 + 0.5 × (400 − 351.9302) = 25.0349.
        UpdateCase{"FoodOnTheLeftTurnsAnticlockwise", Genes::steering, 30.0f, {900.0f, 500.0f}, std::nullopt, 1000.0,
                   1.0, 0.5f, Outcome::Moved, {0.25, 0, 0.75, 0, 0, 0}, {0.5, 1.0}, 345.0f, {548.3064f, 487.0968f},
                   905.0, 25.0349, false},
        // Heading 330: rel 30, f = 0.25, c = 1 → input 1 = 0.75, k = 0 → input 0 = 0.25; receptor 2
        // reads 0: o = 0, 100 px along 330°: r = 5.7603333, cos r = 0.8663986, sin r = −0.4993531
        // (π would give 0.8660254, −0.5): (586.6399, 450.0647). Food then √(313.3601² + 49.9353²)
        // = 317.3139 away: fitness 1 + 0.5 × (400 − 317.3139) = 42.3430.
        UpdateCase{"FoodOnTheRightGoesStraightOn", Genes::steering, 330.0f, {900.0f, 500.0f}, std::nullopt, 1000.0,
                   1.0, 0.5f, Outcome::Moved, {0.25, 0.75, 0, 0, 0, 0}, {0.5, 0.5}, 330.0f, {586.6399f, 450.0647f},
                   900.0, 42.3430, false},
        // Heading 270: rel 90, f = 0.75: inputs 0.75, 0.25, 0; o = 0, 100 px "up":
        // r = 270 × 3.142 / 180 = 4.713, cos r = 0.000611, sin r = −0.9999998: (500.0611, 400.0000),
        // not (500, 400) as with π. Food then √(399.9389² + 100²) = 412.2513 away:
        // fitness 10 + 0.5 × (400 − 412.2513) = 3.8744.
        UpdateCase{"StraightUpDriftsRightWithThreePointOneFourTwo", Genes::steering, 270.0f, {900.0f, 500.0f},
                   std::nullopt, 1000.0, 10.0, 0.5f, Outcome::Moved, {0.75, 0.25, 0, 0, 0, 0}, {0.5, 0.5}, 270.0f,
                   {500.0611f, 400.0f}, 900.0, 3.8744, false},
        // Heading 180: rel 180, f = 1.5: inputs 0, 0.5, 0.5; receptor 2 reads: o = −0.5, turn −45°
        // to 135, 50 px: r = 2.3565, cos r = −0.7073228, sin r = 0.7068907: (464.6339, 535.3445).
        // Food then √(435.3661² + 35.3445²) = 436.7985 away: 1 + 0.5 × (400 − 436.7985) < 0,
        // so fitness stops at 0.
        UpdateCase{"FallingBackFromFoodStopsAtZero", Genes::steering, 180.0f, {900.0f, 500.0f}, std::nullopt, 1000.0,
                   1.0, 0.5f, Outcome::Moved, {0, 0.5, 0.5, 0, 0, 0}, {0.5, 1.0}, 135.0f, {464.6339f, 535.3445f},
                   905.0, 0.0, false},
        // A hazard 99 px ahead: rel 0 + 60, f = 0.5: inputs 3, 4 = 0.5, 0.5. Receptor 3 reads:
        // out0 = 1, o = +0.5, turn +45° (clockwise) to 45, 50 px: r = 0.7855, cos r = 0.7070348,
        // sin r = 0.7071788: (535.3517, 535.3590). Within reach: fitness 1 − (100 − 99) × 0.5 = 0.5,
        // whatever the move gained. Energy 1000 − (45 + 50) = 905.
        UpdateCase{"HazardWithinReachCostsItsClosenessAndTurnsAway", Genes::steering, 0.0f, {900.0f, 500.0f},
                   sf::Vector2f(599.0f, 500.0f), 1000.0, 1.0, 0.5f, Outcome::Moved, {0, 0, 0, 0.5, 0.5, 0},
                   {1.0, 0.5}, 45.0f, {535.3517f, 535.3590f}, 905.0, 0.5, true},
        // The same hazard 50 px ahead costs (100 − 50) × 0.5 = 25 of a fitness of 20: 0.
        UpdateCase{"HazardLossStopsAtZero", Genes::steering, 0.0f, {900.0f, 500.0f}, sf::Vector2f(550.0f, 500.0f),
                   1000.0, 20.0, 0.5f, Outcome::Moved, {0, 0, 0, 0.5, 0.5, 0}, {1.0, 0.5}, 45.0f,
                   {535.3517f, 535.3590f}, 905.0, 0.0, true},
        // A hazard exactly 100 px behind is out of reach: no hazard input, o = 0, 100 px to
        // (600, 500). Food 400 → 300, hazard 100 → 200: fitness 1 + 0.5 × (200 + 400 − 300 − 100)
        // = 101, the ground gained on the food and from the hazard.
        UpdateCase{"HazardAtAHundredCountsTheGroundGainedFromIt", Genes::steering, 0.0f, {900.0f, 500.0f},
                   sf::Vector2f(400.0f, 500.0f), 1000.0, 1.0, 0.5f, Outcome::Moved, {0, 0, 0, 0, 0, 0},
                   {0.5, 0.5}, 0.0f, {600.0f, 500.0f}, 900.0, 101.0, false},
        // Outputs 0.9 and 0.1 over 0.5 s, o = 0.8: turn 72°, move
        // (200 − 160) × 0.5 = 20 px, energy 1000 − 92 = 908. r = 72 × 3.142 / 180 = 1.2568,
        // cos r = 0.3088620, sin r = 0.9511069: (506.1772, 519.0222). Food then
        // √(393.8228² + 19.0222²) = 394.2819 away: fitness 1 + 0.5 × (400 − 394.2819) = 3.8591.
        UpdateCase{"OutputsNineAndOneTurnSeventyTwoAndMoveTwenty", Genes::nineAndOne, 0.0f, {900.0f, 500.0f}, std::nullopt,
                   1000.0, 1.0, 0.5f, Outcome::Moved, {0, 0, 0, 0, 0, 0}, {0.9, 0.1}, 72.0f, {506.1772f, 519.0222f},
                   908.0, 3.8591, false},
        // Energy 30 is enough for one more step, which costs 100 and leaves −70.
        UpdateCase{"LastStepOfEnergyGoesBelowZero", Genes::steering, 0.0f, {900.0f, 500.0f}, std::nullopt, 30.0, 1.0,
                   0.5f, Outcome::Moved, {0, 0, 0, 0, 0, 0}, {0.5, 0.5}, 0.0f, {600.0f, 500.0f}, -70.0, 51.0, false},
        // No energy: nothing happens at all.
        UpdateCase{"NoEnergyStandsStill", Genes::steering, 30.0f, {900.0f, 500.0f}, std::nullopt, 0.0, 7.0, 0.5f,
                   Outcome::Idle, untouched, noMove, 30.0f, {500.0f, 500.0f}, 0.0, 7.0, false},
        // Food 24.9 px away (524.9f is 524.90002): a bite, +100 energy, no move, senses kept.
        UpdateCase{"BiteJustInsideTwentyFive", Genes::steering, 30.0f, {524.9f, 500.0f}, std::nullopt, 1000.0, 7.0,
                   0.5f, Outcome::Ate, untouched, noMove, 30.0f, {500.0f, 500.0f}, 1100.0, 7.0, false},
        // A bite reaches below the eat radius only: at exactly 25 px the ladybug moves on, 200 ×
        // 0.1 = 20 px to (520, 500); food 25 → 5: fitness 1 + 0.1 × 20 = 3; energy 1000 − 20.
        UpdateCase{"NoBiteAtTwentyFive", Genes::steering, 0.0f, {525.0f, 500.0f}, std::nullopt, 1000.0, 1.0, 0.1f,
                   Outcome::Moved, {0, 0, 0, 0, 0, 0}, {0.5, 0.5}, 0.0f, {520.0f, 500.0f}, 980.0, 3.0, false},
        // 25.1 px: moves as well, 20 px; food 25.1 → 5.1.
        UpdateCase{"NoBiteBeyondTwentyFive", Genes::steering, 0.0f, {525.1f, 500.0f}, std::nullopt, 1000.0, 1.0,
                   0.1f, Outcome::Moved, {0, 0, 0, 0, 0, 0}, {0.5, 0.5}, 0.0f, {520.0f, 500.0f}, 980.0, 3.0, false}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

namespace {

// How far an update under the fast maths may stray from the program's own. Its activation is
// within 2.5e-7 and its outputs within 7e-7 (tests/brain), so o = out0 − out1 within 1.4e-6:
// the turn within 1.4e-6 × 180 × seconds degrees and the move within 1.4e-6 × 200 × seconds px,
// plus a float's rounding of the heading (3e-5 at 360) and of a position (6e-5 at 1000). Its
// directions are within 3e-6 degrees, which a receptor reads as 3e-8 of its share.
constexpr double fastSenseTolerance = 1e-7;
constexpr double fastOutputTolerance = 1.5e-6;

double fastTurnTolerance(float seconds)
{
    return 2.0 * fastOutputTolerance * SmartBug::topTurnRate * seconds + 1e-4;
}

double fastMoveTolerance(float seconds)
{
    return 2.0 * fastOutputTolerance * SmartBug::topSpeed * seconds + 1e-3;
}

/// Degrees between two headings, the short way round.
double headingGap(float a, float b)
{
    const double gap = std::fabs(static_cast<double>(a) - b);
    return std::min(gap, 360.0 - gap);
}

} // namespace

// The worked updates above, under the fast maths: the same senses, turns, moves, meals and
// scores, within the fast maths' tolerances instead of to the bit.
TEST_P(UpdateWorkedByHand, UnderTheFastMathsComeOutTheSameWithinTheirTolerance)
{
    const UpdateCase& c = GetParam();
    Rules fast = world.rules();
    fast.fastMath = true;
    world.applyRules(fast);
    SmartBug& bug = caseLadybug();
    Food& food = *bug.target;
    SmartBug twin = bug;

    bug.update(c.seconds);

    EXPECT_EQ(bug.lastUpdate.outcome, c.outcome);
    for (int i = 0; i < SmartBug::inputCount; ++i)
        EXPECT_NEAR(bug.senses[i], c.senses[i], fastSenseTolerance) << "sense " << i;
    EXPECT_LE(headingGap(bug.heading, c.endHeading), fastTurnTolerance(c.seconds));
    EXPECT_NEAR(bug.position.x, c.end.x, fastMoveTolerance(c.seconds));
    EXPECT_NEAR(bug.position.y, c.end.y, fastMoveTolerance(c.seconds));
    EXPECT_NEAR(bug.energy, c.endEnergy, fastTurnTolerance(c.seconds) + fastMoveTolerance(c.seconds));
    EXPECT_NEAR(bug.fitness, c.endFitness, fastMoveTolerance(c.seconds));
    EXPECT_EQ(food.eaten, c.outcome == Outcome::Ate);
    if (c.outcome == Outcome::Moved) {
        EXPECT_EQ(bug.lastUpdate.nearHazard, c.nearHazard);
        const std::array<double, 2> outputs = outputsOfTheSameMove(twin, bug, c.seconds);
        EXPECT_NEAR(outputs[0], c.outputs[0], fastOutputTolerance);
        EXPECT_NEAR(outputs[1], c.outputs[1], fastOutputTolerance);
    }
}

// Seeded ladybugs anywhere, heading anywhere, with genes as breeding draws them and a hazard near
// or far: one update from the same state under each maths lands within the tolerances above, and
// the fast maths do take another path than the program's (not one bit the same in every case).
TEST_F(SmartBugTest, OneUpdateUnderTheFastMathsStaysWithinItsToleranceOfTheProgramsOwn)
{
    LadybugBrain fastBrain;
    fastBrain.fastMath = true;
    std::mt19937 draws(17);
    std::uniform_real_distribution<float> across(0.0f, 1920.0f);
    std::uniform_real_distribution<float> nearby(-140.0f, 140.0f);
    std::uniform_real_distribution<float> turned(0.0f, 360.0f);
    std::uniform_real_distribution<double> gene(-1.0, 1.0);
    constexpr float seconds = 1.0f / 60.0f;
    Food& food = world.addFoodAt(0.0f, 0.0f);
    Hazard& hazard = world.addHazardAt(0.0f, 0.0f);
    SmartBug& exact = bugAt(0.0f, 0.0f);
    int differing = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        exact.position = {across(draws), across(draws)};
        exact.heading = turned(draws);
        exact.setRotation(exact.heading);
        for (double& g : exact.genes)
            g = gene(draws);
        exact.energy = 1000.0;
        exact.fitness = 50.0;
        food.position = {across(draws), across(draws)};
        hazard.position = {exact.position.x + nearby(draws), exact.position.y + nearby(draws)};
        exact.target = &food;
        exact.hazard = trial % 5 == 0 ? nullptr : &hazard;
        SmartBug fast = exact;
        fast.shared = &fastBrain;

        exact.update(seconds);
        fast.update(seconds);

        ASSERT_EQ(fast.lastUpdate.outcome, exact.lastUpdate.outcome);
        for (int i = 0; i < SmartBug::inputCount; ++i)
            ASSERT_NEAR(fast.senses[i], exact.senses[i], fastSenseTolerance) << "sense " << i;
        ASSERT_LE(headingGap(fast.heading, exact.heading), fastTurnTolerance(seconds));
        ASSERT_NEAR(fast.position.x, exact.position.x, fastMoveTolerance(seconds));
        ASSERT_NEAR(fast.position.y, exact.position.y, fastMoveTolerance(seconds));
        ASSERT_NEAR(fast.fitness, exact.fitness, fastMoveTolerance(seconds));
        ASSERT_NEAR(fast.energy, exact.energy, fastTurnTolerance(seconds) + fastMoveTolerance(seconds));
        if (fast.heading != exact.heading || fast.position != exact.position || fast.energy != exact.energy)
            ++differing;
    }
    EXPECT_GT(differing, 0) << "the fast maths took the program's own path in every update";
}

TEST_F(SmartBugTest, EachLadybugSteersByItsOwnGenes)
{
    SmartBug& straight = bugAt(300.0f, 300.0f);
    SmartBug& turner = bugAt(600.0f, 300.0f);
    SmartBug& straightAgain = bugAt(900.0f, 300.0f);
    straight.genes = genesAnswering(0.5, 0.5);
    turner.genes = genesAnswering(0.9, 0.1);
    straightAgain.genes = genesAnswering(0.5, 0.5);
    Food& food = world.addFoodAt(600.0f, 900.0f);
    straight.target = turner.target = straightAgain.target = &food;

    for (SmartBug* bug : {&straight, &turner, &straightAgain})
        bug->update(0.5f);
    EXPECT_EQ(straight.heading, 0.0f);
    EXPECT_NEAR(turner.heading, 72.0f, 1e-4);
    EXPECT_EQ(straightAgain.heading, 0.0f);
}

TEST_F(SmartBugTest, HazardPenaltyIgnoresTheMove)
{
    const std::array<std::array<double, 2>, 3> outputs{{{0.5, 0.5}, {0.9, 0.1}, {0.2, 0.7}}};
    for (const auto& out : outputs) {
        SmartBug& bug = bugAt(500.0f, 500.0f, 45.0f);
        bug.genes = genesAnswering(out[0], out[1]);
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
    EXPECT_EQ(bug.position, sf::Vector2f(500.0f, 500.0f));
    EXPECT_EQ(bug.heading, 30.0f);
    EXPECT_EQ(bug.rotation(), 30.0f);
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
    EXPECT_EQ(bug.rotation(), c.rotation);
}

INSTANTIATE_TEST_SUITE_P(
    SmartBug, Turn,
    ::testing::Values(TurnCase{"PastFullCircle", 355.0f, 10.0f, 5.0f, 5.0f},
                      TurnCase{"BackPastZero", 5.0f, -10.0f, 355.0f, 355.0f},
                      TurnCase{"MoreThanACircle", 0.0f, 400.0f, 40.0f, 40.0f},
                      TurnCase{"WithinRange", 100.0f, -30.5f, 69.5f, 69.5f},
                      TurnCase{"ExactlyZeroStays", 10.0f, -10.0f, 0.0f, 0.0f},
                      TurnCase{"FromMinusCircleToZero", 0.0f, -360.0f, 0.0f, 0.0f},
                      // The heading keeps 360; the rotation holds it as 0.
                      TurnCase{"ExactlyThreeSixtyStays", 350.0f, 10.0f, 360.0f, 0.0f},
                      TurnCase{"OnlyOneWrapUp", 0.0f, 800.0f, 440.0f, 80.0f},
                      TurnCase{"OnlyOneWrapDown", 0.0f, -400.0f, -40.0f, 320.0f}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

namespace {

// Everything one update may change.
struct BugState {
    sf::Vector2f position;
    float rotation = 0.0f;
    float heading = 0.0f;
    double fitness = 0.0;
    double energy = 0.0;
    std::array<double, 6> senses{};
};

BugState stateOf(const SmartBug& bug)
{
    return {bug.position, bug.rotation(), bug.heading, bug.fitness, bug.energy, bug.senses};
}

bool sameState(const BugState& a, const BugState& b)
{
    return a.position == b.position && a.rotation == b.rotation && a.heading == b.heading && a.fitness == b.fitness
        && a.energy == b.energy && a.senses == b.senses;
}

// Three receptors as the program codes a direction: each share in 0..1, and all three 0 (on a
// sector's axis) or two shares that make 1.
bool codedDirection(const double* receptors)
{
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (receptors[i] < 0.0 || receptors[i] > 1.0)
            return false;
        sum += receptors[i];
    }
    return sum == 0.0 || std::fabs(sum - 1.0) < 1e-12;
}

// Degrees from `from` to `to` around the circle, in −180..180.
double angleBetween(double from, double to)
{
    double d = std::fmod(to - from, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

} // namespace

// Seeded runs of ladybugs with random genes among food and hazards, with the world changing under
// them between steps as the program changes it: food moves or is eaten, targets and hazards switch,
// ladybugs are placed anew or turned, energy runs out. Every update keeps the ladybug's bounds,
// whatever its values: an idle update changes nothing, a bite only adds 100 energy, and a
// move spends 180 × s to 200 × s, shared between degrees turned and pixels moved so that the
// turn's share of its 180° per second and the move's of its 200 px per second add up to 1.
TEST_F(SmartBugTest, SeededRunsKeepEveryUpdateWithinTheLadybugsBounds)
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

    int moves = 0;
    int bites = 0;
    int idles = 0;
    constexpr int runs = 300;
    constexpr int stepsPerRun = 40;
    for (int run = 0; run < runs; ++run) {
        SmartBug& bug = bugAt(uniform(0, 1920), uniform(0, 1080), uniform(0, 360));
        bug.fitness = uniform(0, 3);
        bug.target = food[draw() % food.size()];
        bug.target->position = near(bug.position, 300);
        bug.target->eaten = false;
        for (int step = 0; step < stepsPerRun; ++step) {
            const sf::Vector2f at = bug.position;
            if (bug.target && chance(0.1))
                bug.target->position = near(at, chance(0.3) ? 30 : 300);
            if (bug.target && chance(0.05))
                bug.target->eaten = !bug.target->eaten;
            if (chance(0.05))
                bug.target = chance(0.1) ? nullptr : food[draw() % food.size()];
            if (chance(0.15)) {
                bug.hazard = chance(0.2) ? nullptr : hazards[draw() % hazards.size()];
                if (bug.hazard)
                    bug.hazard->position = chance(0.1) ? at : near(at, 150);
            }
            if (chance(0.05))
                bug.position = {uniform(0, 1920), uniform(0, 1080)};
            if (chance(0.05)) {
                bug.heading = chance(0.3) ? 120.0f * static_cast<float>(draw() % 4) : uniform(-50, 400);
                bug.setRotation(bug.heading);
            }
            if (chance(0.03))
                bug.energy = chance(0.5) ? 0.0 : uniform(-5, 3);
            const float seconds = chance(0.8) ? 1.0f / 60.0f : uniform(0.001, 1.0);

            const BugState before = stateOf(bug);
            const double foodBefore = bug.target ? distance(bug.target, bug) : -1.0;
            const double hazardBefore = bug.hazard ? distance(bug.hazard, bug) : -1.0;
            const bool wasEaten = bug.target && bug.target->eaten;
            bug.update(seconds);
            const BugState after = stateOf(bug);
            const std::string where = "run " + std::to_string(run) + ", step " + std::to_string(step);

            ASSERT_GE(after.fitness, 0.0) << where;
            switch (bug.lastUpdate.outcome) {
            case SmartBug::Outcome::Idle:
                ++idles;
                ASSERT_TRUE(!bug.target || !(before.energy > 0.0)) << where;
                ASSERT_TRUE(sameState(after, before)) << where;
                ASSERT_EQ(bug.target && bug.target->eaten, wasEaten) << where;
                break;
            case SmartBug::Outcome::Ate: {
                ++bites;
                ASSERT_LT(foodBefore, 25.0) << where;
                ASSERT_TRUE(bug.target->eaten) << where;
                ASSERT_EQ(bug.lastUpdate.firstBite, !wasEaten) << where;
                BugState fed = before;
                fed.energy += 100.0;
                ASSERT_TRUE(sameState(after, fed)) << where;
                break;
            }
            case SmartBug::Outcome::Moved: {
                ++moves;
                ASSERT_GT(before.energy, 0.0) << where;
                ASSERT_GE(foodBefore, 25.0) << where;
                ASSERT_TRUE(codedDirection(&after.senses[0])) << where;
                ASSERT_TRUE(codedDirection(&after.senses[3])) << where;
                const bool withinReach = hazardBefore >= 0.0 && hazardBefore < 100.0;
                ASSERT_EQ(bug.lastUpdate.nearHazard, withinReach) << where;
                if (withinReach) {
                    ASSERT_LE(after.fitness, before.fitness) << where;
                } else {
                    ASSERT_EQ(after.senses[3] + after.senses[4] + after.senses[5], 0.0) << where;
                }

                const double s = seconds;
                const double spent = before.energy - after.energy;
                const double moved = distanceBetween(after.position, before.position);
                const double turned = spent - moved;
                ASSERT_GE(spent, 180.0 * s - 1e-6) << where;
                ASSERT_LE(spent, 200.0 * s + 1e-6) << where;
                // |t| = 180 |o| s and u = 200 (1 − |o|) s: |t| × 200 / 180 + u = 200 s.
                ASSERT_NEAR(turned * 200.0 / 180.0 + moved, 200.0 * s, 1e-3) << where;
                const double headingChange = angleBetween(before.heading, after.heading);
                ASSERT_NEAR(std::fabs(headingChange), turned, 1e-3) << where;
                ASSERT_NEAR(angleBetween(after.rotation, after.heading), 0.0, 1e-3) << where;
                ASSERT_NEAR(bug.lastUpdate.gained, foodBefore - distance(bug.target, bug), 1e-9) << where;
                break;
            }
            }
            if (bug.energy <= 0.0)
                bug.energy = 1000.0;
        }
    }
    // Every outcome came up often.
    EXPECT_GT(moves, 5000);
    EXPECT_GT(bites, 50);
    EXPECT_GT(idles, 50);
}
