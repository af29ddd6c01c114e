#include "app/StepPlan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

namespace {

struct TurnCase {
    int speed;
    float seconds;
    int count;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << "speed " << c.speed << ", " << c.seconds << " s";
}

class StepPlanOf : public testing::TestWithParam<TurnCase> {};

TEST_P(StepPlanOf, CutsTheTurnIntoTheFewestEqualStepsOfAtMostATenthOfASecond)
{
    const TurnCase& c = GetParam();
    const StepPlan plan = StepPlan::of(c.seconds, c.speed);
    EXPECT_EQ(plan.count, c.count);
    const float speed = static_cast<float>(c.speed);
    if (plan.count == 1) {
        // The turn's own seconds, to the bit: the step is the one of a turn without the plan.
        EXPECT_EQ(std::memcmp(&plan.seconds, &c.seconds, sizeof(float)), 0);
        return;
    }
    // Computed as the world step computes its time step.
    EXPECT_LE(plan.seconds * speed, StepPlan::longestStep);
    if (plan.count == StepPlan::mostSteps)
        return;
    EXPECT_GT(c.seconds / static_cast<float>(plan.count - 1) * speed, StepPlan::longestStep)
        << "one step fewer would do";
    EXPECT_NEAR(plan.seconds * static_cast<float>(plan.count), c.seconds, c.seconds * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Turns, StepPlanOf,
    testing::Values(TurnCase{1, 1.0f / 60.0f, 1}, TurnCase{2, 0.0f, 1}, TurnCase{1, 0.1f, 1},
        // 0.1 s of world time exactly at 16×, and the next float above it.
        TurnCase{16, 0.00625f, 1}, TurnCase{16, std::nextafter(0.00625f, 1.0f), 2},
        TurnCase{1, 0.25f, 3},
        // A third of 0.3 rounds to 0.1 itself: three steps, not four.
        TurnCase{1, 0.3f, 3}, TurnCase{16, 1.0f / 60.0f, 3}, TurnCase{16, 0.25f, 40}, TurnCase{16, 0.4f, 64},
        TurnCase{8, 2.5f, 200},
        // A day at 16× after the machine slept: the turn is cut, its steps still a tenth.
        TurnCase{16, 86400.0f, StepPlan::mostSteps}));

struct BudgetCase {
    int done;
    double elapsed;
    bool another;
};

void PrintTo(const BudgetCase& c, std::ostream* os)
{
    *os << c.done << " steps in " << c.elapsed << " s";
}

class StepPlanBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(StepPlanBudget, RunsAnotherStepOnlyWhileOneMoreOfTheAverageEndsWithinAQuarterSecond)
{
    const BudgetCase& c = GetParam();
    EXPECT_EQ(StepPlan::roomForAnother(c.done, c.elapsed), c.another);
}

INSTANTIATE_TEST_SUITE_P(Turns, StepPlanBudget,
    testing::Values(BudgetCase{0, 5.0, true}, BudgetCase{1, 0.1, true}, BudgetCase{1, 0.125, true},
        BudgetCase{1, 0.13, false}, BudgetCase{2, 0.2, false}, BudgetCase{4, 0.2, true},
        BudgetCase{9, 0.24, false}));

}
