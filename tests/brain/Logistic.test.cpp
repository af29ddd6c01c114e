#include "brain/Logistic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

/// How far the fast maths' activation may stray from the program's: float carries about 7
/// digits, and a logistic's slope is at most 1/4, so an exponent off by its float rounding moves
/// the result by under 1e-7 at any activation; the final division in float adds 6e-8.
constexpr double activationTolerance = 2.5e-7;

} // namespace

TEST(FastLogistic, AgreesWithThePowLogisticEverywhere)
{
    double worst = 0.0;
    // Every activation from −1000 to 1000 in steps of 1/64 (exact in double), through the
    // saturated tails where pow gives exactly 0 and 1.
    for (int i = -64000; i <= 64000; ++i) {
        const double a = i / 64.0;
        worst = std::max(worst, std::fabs(fastLogistic(a) - logistic(a)));
    }
    std::mt19937_64 draws(3);
    std::uniform_real_distribution<double> genes(-8.0, 8.0);
    for (int i = 0; i < 100000; ++i) {
        const double a = genes(draws);
        worst = std::max(worst, std::fabs(fastLogistic(a) - logistic(a)));
    }
    EXPECT_LE(worst, activationTolerance);
}

TEST(FastLogistic, RaisesTheProgramsBaseNotE)
{
    // With e the constant would be 1: 2e-6 off the base, which the tolerance above cannot see
    // (it moves an activation by under 1.5e-7) but every later generation would.
    EXPECT_NEAR(std::exp(logisticBaseLog), logisticBase, 2e-15);
}

TEST(FastLogistic, IsExactAtTheMiddleAndSaturatesWithoutOverflow)
{
    EXPECT_EQ(fastLogistic(0.0), 0.5);
    EXPECT_EQ(fastLogistic(1e6), 1.0);
    EXPECT_EQ(fastLogistic(1e300), 1.0);
    EXPECT_GE(fastLogistic(-1e300), 0.0);
    EXPECT_LT(fastLogistic(-1e300), 1e-30);
    EXPECT_LT(fastLogistic(-1000.0), fastLogistic(-10.0));
}
