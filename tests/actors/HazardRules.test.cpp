#include "actors/HazardRules.hpp"

#include "actors/SmartBug.hpp"
#include "evolution/GeneticAlgorithm.hpp"
#include "platform/Random.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace {

constexpr int firstOutputBias = 49;
constexpr int secondOutputBias = 57;

// Every gene 0: both outputs are 0.5 whatever the ladybug senses, so it runs straight on at full
// speed, 20 px in a step of 0.1 s.
void runStraight(SmartBug& bug)
{
    std::fill(bug.genes.begin(), bug.genes.end(), 0.0);
    bug.genes[firstOutputBias] = 0.0;
    bug.genes[secondOutputBias] = 0.0;
}

// The ladybug at (500, 500) heads along +x to food at (900, 500), gaining 20 px on it in the step;
// the hazard is at (hx, hy). Each case gives its rules and the fitness after one step from 1,
// worked by hand from the rule's formula.
struct ScoreCase {
    const char* name;
    float hx;
    float hy;
    std::function<void(HazardRules&)> rules;
    double fitness;
};

void PrintTo(const ScoreCase& c, std::ostream* os)
{
    *os << c.name;
}

// 150 px below the path: after the step it is sqrt(20² + 150²) = 151.3275 px away, 1.3275 px
// further; ahead on the path, 60 px away, the step brings it to 40 px.
const double awayGain = std::sqrt(20.0 * 20.0 + 150.0 * 150.0) - 150.0;

class HazardScore : public ::testing::TestWithParam<ScoreCase> {
protected:
    TestSimulation world;
};

} // namespace

TEST_P(HazardScore, ScoresOneStepAsTheRulesSay)
{
    const ScoreCase& c = GetParam();
    c.rules(world.shared.hazardRules);
    SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    runStraight(bug);
    bug.target = &world.addFoodAt(900.0f, 500.0f);
    bug.hazard = &world.addHazardAt(c.hx, c.hy);

    bug.update(0.1f);
    ASSERT_EQ(bug.lastUpdate.outcome, SmartBug::Outcome::Moved);
    EXPECT_FLOAT_EQ(bug.position.x, 520.0f);
    EXPECT_NEAR(bug.fitness, c.fitness, 1e-4);
    EXPECT_EQ(bug.lastUpdate.nearHazard, c.hy == 500) << "near only within the hazard's own reach";
}

INSTANTIATE_TEST_SUITE_P(SmartBug, HazardScore,
    ::testing::Values(
        // Outside the reach: 1 + 0.1 × (20 + w × awayGain), w counted only within the away range.
        ScoreCase{"ProgramAwayTerm", 500, 650, [](HazardRules&) {}, 1.0 + 0.1 * (20.0 + awayGain)},
        ScoreCase{"AwayWeightTwo", 500, 650, [](HazardRules& r) { r.awayWeight = 2.0; }, 1.0 + 0.1 * (20.0 + 2.0 * awayGain)},
        ScoreCase{"AwayWeightZero", 500, 650, [](HazardRules& r) { r.awayWeight = 0.0; }, 3.0},
        ScoreCase{"HazardBeyondAwayRange", 500, 650, [](HazardRules& r) { r.awayRange = 120.0; }, 3.0},
        ScoreCase{"HazardWithinAwayRange", 500, 650, [](HazardRules& r) { r.awayRange = 151.0; }, 1.0 + 0.1 * (20.0 + awayGain)},
        // Inside the reach, 60 px ahead: 1 − 0.1 × (place × 40 + time + approach × 20).
        ScoreCase{"ProgramPenaltyFlooredAtZero", 560, 500, [](HazardRules&) {}, 0.0},
        ScoreCase{"PenaltyNotFloored", 560, 500, [](HazardRules& r) { r.floorEachStep = false; }, -3.0},
        ScoreCase{"HalfPlaceWeight", 560, 500,
            [](HazardRules& r) {
                r.floorEachStep = false;
                r.placeWeight = 0.5;
            },
            -1.0},
        ScoreCase{"TimePenaltyOnly", 560, 500,
            [](HazardRules& r) {
                r.placeWeight = 0.0;
                r.timePenalty = 5.0;
            },
            0.5},
        ScoreCase{"ApproachPenaltyOnly", 560, 500,
            [](HazardRules& r) {
                r.floorEachStep = false;
                r.placeWeight = 0.0;
                r.approachWeight = 1.0;
            },
            -1.0},
        // The penalty reaching 200 px: the hazard 150 px off the path costs 0.1 × (200 − 150),
        // and the move counts as being near a hazard no more than before.
        ScoreCase{"PenaltyReachBeyondTheHazards", 500, 650,
            [](HazardRules& r) {
                r.floorEachStep = false;
                r.penaltyReach = 200.0;
            },
            -4.0},
        // 60 px behind, moving away to 80 px: the approach term pays back 0.1 × 20.
        ScoreCase{"MovingAwayWinsBack", 440, 500,
            [](HazardRules& r) {
                r.placeWeight = 0.0;
                r.approachWeight = 1.0;
            },
            3.0}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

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
    world.shared.hazardRules.senseRange = c.range;
    world.shared.hazardRules.closenessCoding = c.closeness;
    world.shared.hazardRules.onlyBeforeFood = c.beforeFood;
    SmartBug& bug = world.addBugAt(500.0f, 500.0f);
    runStraight(bug);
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
    Random random;
    std::vector<std::unique_ptr<Chromosome>> owned;
    std::vector<Chromosome*> members;
    for (const double fitness : {2.0, -3.0, 1.0, -0.5}) {
        owned.push_back(std::make_unique<Chromosome>(3, random));
        owned.back()->fitness = fitness;
        members.push_back(owned.back().get());
    }
    GeneticAlgorithm ga;
    ga.population = &members;
    ga.computeCumulativeFitness();
    EXPECT_EQ(ga.cumulativeFitness, (std::vector<double>{2.0, 2.0, 3.0, 3.0}));
}
