#include "actors/HazardRules.hpp"

#include "actors/Hazard.hpp"
#include "actors/SmartBug.hpp"
#include "evolution/GeneticAlgorithm.hpp"
#include "support/GeneTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One move of a ladybug at (500, 500) heading along +x with straight-on genes: 200 px a second
// towards food on the x axis, so the ground gained on the food is the move's length when the food
// lies ahead. The case gives the rules (none: the program's), the hazard's place if any, the
// seconds and the fitness before; the fitness after is worked by hand from the rule's formula.
struct FitnessCase {
    const char* name;
    std::function<void(HazardRules&)> rules;
    std::optional<sf::Vector2f> hazard;
    float seconds;
    double startFitness;
    double fitness;
    sf::Vector2f food{900.0f, 500.0f};
};

void PrintTo(const FitnessCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::function<void(HazardRules&)> programRules;

// 150 px below the path, 20 px along it: after the step it is sqrt(20² + 150²) = 151.3275 px
// away, 1.3275 px further.
const double awayGain = std::sqrt(20.0 * 20.0 + 150.0 * 150.0) - 150.0;

class HazardFitness : public ::testing::TestWithParam<FitnessCase> {
protected:
    TestSimulation world;
};

} // namespace

TEST_P(HazardFitness, ScoresOneMoveAsTheRulesSay)
{
    const FitnessCase& c = GetParam();
    if (c.rules) {
        Rules rules = world.rules();
        c.rules(rules.hazards);
        world.applyRules(rules);
    }
    SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    bug.genes = straightOnGenes();
    bug.fitness = c.startFitness;
    bug.target = &world.addFoodAt(c.food.x, c.food.y);
    if (c.hazard)
        bug.hazard = &world.addHazardAt(c.hazard->x, c.hazard->y);

    bug.update(c.seconds);
    ASSERT_EQ(bug.lastUpdate.outcome, SmartBug::Outcome::Moved);
    EXPECT_FLOAT_EQ(bug.position.x, 500.0f + 200.0f * c.seconds);
    // Seconds of 0.1f are not 0.1: the fitness follows them within a millionth.
    EXPECT_NEAR(bug.fitness, c.fitness, 1e-6);
    const bool withinReach = c.hazard && std::hypot(c.hazard->x - 500.0f, c.hazard->y - 500.0f) < Hazard::reach;
    EXPECT_EQ(bug.lastUpdate.nearHazard, withinReach) << "near only within the hazard's own reach";
}

INSTANTIATE_TEST_SUITE_P(SmartBug, HazardFitness,
    ::testing::Values(
        // The program's rules outside the reach: fitness += s × (food gained + hazard distance gained).
        FitnessCase{"NoHazard", programRules, std::nullopt, 0.5f, 1.0, 1.0 + 0.5 * (400.0 - 300.0)},
        FitnessCase{"ProgramAwayTerm", programRules, sf::Vector2f(500, 650), 0.1f, 1.0, 1.0 + 0.1 * (20.0 + awayGain)},
        // Exactly 100 px away is outside the reach: beside the path, then the ladybug gains on it.
        FitnessCase{"HazardAtHundredBeside", programRules, sf::Vector2f(500, 600), 0.5f, 1.0,
            1.0 + 0.5 * (std::sqrt(2.0) * 100.0 + 400.0 - 300.0 - 100.0)},
        FitnessCase{"HazardAtHundredBehind", programRules, sf::Vector2f(400, 500), 0.5f, 1.0,
            1.0 + 0.5 * (200.0 + 400.0 - 300.0 - 100.0)},
        // Falling back from the food costs fitness down to 0 and no further.
        FitnessCase{"FoodLossStopsAtZero", programRules, std::nullopt, 0.5f, 1.0, 0.0, {100.0f, 500.0f}},
        // The program's rules inside the reach: fitness −= s × (100 − d), d before the move.
        FitnessCase{"HazardAtNinetyNine", programRules, sf::Vector2f(500, 599), 0.5f, 1.0, 1.0 - 1.0 * 0.5},
        FitnessCase{"HazardAtSixty", programRules, sf::Vector2f(500, 440), 0.5f, 100.0, 100.0 - 40.0 * 0.5},
        // Two seconds carry the ladybug 400 px, far past the hazard: only where it started counts.
        FitnessCase{"HazardAtNinetyNineAhead", programRules, sf::Vector2f(599, 500), 2.0f, 3.0, 3.0 - 1.0 * 2.0},
        FitnessCase{"ProgramPenaltyFlooredAtZero", programRules, sf::Vector2f(560, 500), 0.1f, 1.0, 0.0},

        // Other rules outside the reach: 1 + 0.1 × (20 + w × awayGain), w counted only within the
        // away range.
        FitnessCase{"AwayWeightTwo", [](HazardRules& r) { r.awayWeight = 2.0; }, sf::Vector2f(500, 650), 0.1f, 1.0,
            1.0 + 0.1 * (20.0 + 2.0 * awayGain)},
        FitnessCase{"AwayWeightZero", [](HazardRules& r) { r.awayWeight = 0.0; }, sf::Vector2f(500, 650), 0.1f, 1.0, 3.0},
        FitnessCase{"HazardBeyondAwayRange", [](HazardRules& r) { r.awayRange = 120.0; }, sf::Vector2f(500, 650), 0.1f,
            1.0, 3.0},
        FitnessCase{"HazardWithinAwayRange", [](HazardRules& r) { r.awayRange = 151.0; }, sf::Vector2f(500, 650), 0.1f,
            1.0, 1.0 + 0.1 * (20.0 + awayGain)},
        // Other rules inside the reach, 60 px ahead and 40 px after the step:
        // 1 − 0.1 × (place × 40 + time + approach × 20).
        FitnessCase{"PenaltyNotFloored", [](HazardRules& r) { r.floorEachStep = false; }, sf::Vector2f(560, 500), 0.1f,
            1.0, -3.0},
        FitnessCase{"HalfPlaceWeight",
            [](HazardRules& r) {
                r.floorEachStep = false;
                r.placeWeight = 0.5;
            },
            sf::Vector2f(560, 500), 0.1f, 1.0, -1.0},
        FitnessCase{"TimePenaltyOnly",
            [](HazardRules& r) {
                r.placeWeight = 0.0;
                r.timePenalty = 5.0;
            },
            sf::Vector2f(560, 500), 0.1f, 1.0, 0.5},
        FitnessCase{"ApproachPenaltyOnly",
            [](HazardRules& r) {
                r.floorEachStep = false;
                r.placeWeight = 0.0;
                r.approachWeight = 1.0;
            },
            sf::Vector2f(560, 500), 0.1f, 1.0, -1.0},
        // The penalty reaching 200 px: the hazard 150 px off the path costs 0.1 × (200 − 150),
        // and the move counts as being near a hazard no more than before.
        FitnessCase{"PenaltyReachBeyondTheHazards",
            [](HazardRules& r) {
                r.floorEachStep = false;
                r.penaltyReach = 200.0;
            },
            sf::Vector2f(500, 650), 0.1f, 1.0, -4.0},
        // 60 px behind, moving away to 80 px: the approach term pays back 0.1 × 20.
        FitnessCase{"MovingAwayWinsBack",
            [](HazardRules& r) {
                r.placeWeight = 0.0;
                r.approachWeight = 1.0;
            },
            sf::Vector2f(440, 500), 0.1f, 1.0, 3.0}),
    [](const ::testing::TestParamInfo<FitnessCase>& info) { return std::string(info.param.name); });

namespace {

// The hazard 150 px to the ladybug's right (rel 90, shifted to 150 for the hazard receptors): the
// design's coding gives (0, 0.25, 0.75) when it is sensed at all. The food lies ahead, `food` px
// away.
struct SenseCase {
    const char* name;
    double range;
    bool closeness;
    bool beforeFood;
    float food;
    std::array<double, 3> hazardInputs;
};

void PrintTo(const SenseCase& c, std::ostream* os)
{
    *os << c.name;
}

class HazardSense : public ::testing::TestWithParam<SenseCase> {
protected:
    TestSimulation world;
};

} // namespace

TEST_P(HazardSense, ReadsTheHazardWithinTheSensingRange)
{
    const SenseCase& c = GetParam();
    Rules rules = world.rules();
    rules.hazards.senseRange = c.range;
    rules.hazards.closenessCoding = c.closeness;
    rules.hazards.onlyBeforeFood = c.beforeFood;
    world.applyRules(rules);
    SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    bug.genes = straightOnGenes();
    bug.target = &world.addFoodAt(500.0f + c.food, 500.0f);
    bug.hazard = &world.addHazardAt(500.0f, 650.0f);

    bug.update(0.1f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(bug.senses[3 + i], c.hazardInputs[i], 1e-3) << "hazard receptor " << i;
}

INSTANTIATE_TEST_SUITE_P(SmartBug, HazardSense,
    ::testing::Values(SenseCase{"ProgramRangeSeesNothing", 100.0, false, false, 400, {0, 0, 0}},
        SenseCase{"ProgramRangeWithClosenessStillNothing", 100.0, true, false, 400, {0, 0, 0}},
        SenseCase{"RangeJustShort", 150.0, false, false, 400, {0, 0, 0}},
        SenseCase{"Range200", 200.0, false, false, 400, {0, 0.25, 0.75}},
        // Scaled by (200 − 150) / 200 and (300 − 150) / 300.
        SenseCase{"Range200Closeness", 200.0, true, false, 400, {0, 0.0625, 0.1875}},
        SenseCase{"Range300Closeness", 300.0, true, false, 400, {0, 0.125, 0.375}},
        SenseCase{"HazardBeforeFood", 200.0, false, true, 400, {0, 0.25, 0.75}},
        SenseCase{"HazardBeyondFoodUnread", 200.0, false, true, 100, {0, 0, 0}},
        SenseCase{"HazardBeyondFoodReadWithoutTheRule", 200.0, false, false, 100, {0, 0.25, 0.75}}),
    [](const ::testing::TestParamInfo<SenseCase>& info) { return std::string(info.param.name); });

TEST(HazardRulesDefaults, AreTheProgramsAndAnyChangeIsNoticed)
{
    EXPECT_TRUE(HazardRules().isDefault());
    const std::vector<std::function<void(HazardRules&)>> changes = {
        [](HazardRules& r) { r.senseRange = 200.0; },
        [](HazardRules& r) { r.closenessCoding = true; },
        [](HazardRules& r) { r.onlyBeforeFood = true; },
        [](HazardRules& r) { r.floorEachStep = false; },
        [](HazardRules& r) { r.placeWeight = 0.5; },
        [](HazardRules& r) { r.timePenalty = 1.0; },
        [](HazardRules& r) { r.penaltyReach = 150.0; },
        [](HazardRules& r) { r.approachWeight = 1.0; },
        [](HazardRules& r) { r.awayWeight = 0.0; },
        [](HazardRules& r) { r.awayRange = 300.0; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        HazardRules rules;
        changes[i](rules);
        EXPECT_FALSE(rules.isDefault()) << "change " << i;
    }
}

TEST(RouletteWheel, CountsANegativeFitnessAsZero)
{
    HandMadeChromosomes members;
    for (const double fitness : {2.0, -3.0, 1.0, -0.5})
        members.add({0.0, 0.0, 0.0}, fitness);
    GeneticAlgorithm ga;
    ga.population = &members.view;
    ga.computeCumulativeFitness();
    EXPECT_EQ(ga.cumulativeFitness, (std::vector<double>{2.0, 2.0, 3.0, 3.0}));
}
