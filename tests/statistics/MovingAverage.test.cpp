#include "statistics/MovingAverage.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(MovingAverage, AveragesTheLastTenFiguresAndFewerAtTheStart)
{
    // 1, 2, ..., 15: the mean of the first i figures while i ≤ 10, then of the last ten.
    std::vector<double> values;
    for (int i = 1; i <= 15; ++i)
        values.push_back(i);
    const std::vector<double> means = movingAverage(values);
    const std::vector<double> expected{1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5};
    EXPECT_EQ(means, expected);
    EXPECT_EQ(movingAverageSpan, 10u);
}

TEST(MovingAverage, LeavesOutMissingFiguresAndIsMissingOnlyWhenAllInItsSpanAre)
{
    const std::vector<double> values{nan, 4.0, nan, 8.0, nan, nan, nan};
    const std::vector<double> means = movingAverage(values, 3);
    ASSERT_EQ(means.size(), values.size());
    EXPECT_TRUE(std::isnan(means[0]));
    EXPECT_EQ(means[1], 4.0);
    EXPECT_EQ(means[2], 4.0);
    EXPECT_EQ(means[3], 6.0);
    EXPECT_EQ(means[4], 8.0);
    EXPECT_EQ(means[5], 8.0);
    EXPECT_TRUE(std::isnan(means[6]));
}

TEST(MovingAverage, ASpanOfOneGivesTheFiguresAndNothingGivesNothing)
{
    const std::vector<double> values{3.25, -1.5, 0.0};
    EXPECT_EQ(movingAverage(values, 1), values);
    EXPECT_TRUE(movingAverage({}).empty());
}

TEST(MovingAverage, TrailingMeanIsTheMovingAverageAtOnePoint)
{
    // Figures whose sums round differently by order: the one function must add them alike.
    const std::vector<double> values{0.1, 0.7, 1e16, -1e16, 0.3, 0.2, 0.9, 0.4, 0.6, 0.8, 0.5, 0.05};
    const std::vector<double> means = movingAverage(values);
    for (std::size_t end = 1; end <= values.size(); ++end)
        EXPECT_EQ(trailingMean(values, end), means[end - 1]) << "end " << end;
    // Oldest first: 0.7 + 1e16 − 1e16 + 0.3 + ... loses the 0.7 to rounding.
    double sum = 0.0;
    for (std::size_t i = 1; i < 11; ++i)
        sum += values[i];
    EXPECT_EQ(means[10], sum / 10.0);
}

} // namespace
