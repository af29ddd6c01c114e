/*
 * Checks which marks a chart's axis gets: the height of each between a top and a bottom pixel, and
 * which of them carry a label. The parameterised test runs several ranges through one chart size
 * and compares the labelled values; the plain test works out the heights for one range.
 */
#include "ui/AxisMarks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct MarksCase {
    const char* name;
    double low;
    double high;
    /// The values labelled, in the order given.
    std::vector<double> labelled;
};

// GoogleTest prints a failing parameter through this, by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const MarksCase& c)
{
    return out << c.name;
}

class AxisMarksOf : public testing::TestWithParam<MarksCase> {};

// The learning panel's pursuit chart: 64 pixels high, labels 13 pixels apart at least.
TEST_P(AxisMarksOf, EveryMarkGetsItsLineAndNoTwoLabelsMeet)
{
    const std::vector<AxisMarks::Mark> marks = AxisMarks::of(GetParam().low, GetParam().high, 186.0f, 250.0f, 13.0f);
    ASSERT_EQ(marks.size(), 3u);
    std::vector<double> labelled;
    for (const AxisMarks::Mark& mark : marks) {
        EXPECT_GE(mark.y, 186.0f);
        EXPECT_LE(mark.y, 250.0f);
        if (!mark.labelled)
            continue;
        labelled.push_back(mark.value);
        for (const AxisMarks::Mark& other : marks) {
            // Told apart by address, which works because both loops take references into the same
            // vector.
            if (&other != &mark && other.labelled) {
                EXPECT_GE(std::fabs(other.y - mark.y), 13.0f) << mark.value << " and " << other.value;
            }
        }
    }
    // Order counts as well as value: where 0 is in the range it comes first.
    EXPECT_EQ(labelled, GetParam().labelled);
}

// In the last case -0.05 would stand 64 * 0.05 / 1.05, about 3 pixels, below 0, so it goes
// unlabelled.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisMarksOf,
    testing::Values(MarksCase{"FromZero", 0.0, 0.1, {0.0, 0.1, 0.05}},
                    MarksCase{"AroundZero", -0.8, 0.4, {0.0, -0.8, 0.4}},
                    // 0 stands 7 pixels below 0.1: "0.1" and "0" would run into each other.
                    MarksCase{"ZeroNearTheTop", -0.8, 0.1, {0.0, -0.8}},
                    MarksCase{"ZeroNearTheBottom", -0.05, 1.0, {0.0, 1.0}}),
    [](const testing::TestParamInfo<MarksCase>& info) { return std::string(info.param.name); });

TEST(AxisMarks, MarksStandWhereTheirValuesFallInTheRange)
{
    const std::vector<AxisMarks::Mark> marks = AxisMarks::of(-1.0, 3.0, 100.0f, 180.0f, 13.0f);
    ASSERT_EQ(marks.size(), 3u);
    // The range of 4 covers 80 pixels, 20 for each unit, with larger values higher up: 0 stands at
    // 180 - 20 = 160.
    EXPECT_FLOAT_EQ(marks[0].y, 160.0f);
    EXPECT_FLOAT_EQ(marks[1].y, 180.0f);
    EXPECT_FLOAT_EQ(marks[2].y, 100.0f);
}

}
