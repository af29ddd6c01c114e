/*
 * Checks the text of the progress line, and then the bytes a bar writes to a stream in memory,
 * both switched on and switched off.
 */
#include "lab/ProgressBar.hpp"

#include <gtest/gtest.h>

#include <sstream>

TEST(ProgressBar, ShowsTheShareDoneAndTheRate)
{
    EXPECT_EQ(ProgressBar::line(5, 10, 2.0), "[###############...............] 5/10 generations, 2.5 generations/s");
    // Zero seconds give a rate of 0.0, not a division by zero; in the next case, 0 of 0 counts as
    // full.
    EXPECT_EQ(ProgressBar::line(0, 10, 0.0), "[..............................] 0/10 generations, 0.0 generations/s");
    EXPECT_EQ(ProgressBar::line(0, 0, 0.0), "[##############################] 0/0 generations, 0.0 generations/s");
}

TEST(ProgressBar, RedrawsItsLineInPlaceAndEndsIt)
{
    std::ostringstream out;
    ProgressBar bar(out, 4, true);
    bar.show(1, true);
    bar.clear();
    bar.finish(4);
    const std::string text = out.str();
    // `rfind` from position 0 matches only a prefix. A quarter of 30 cells is 7.5, so seven marks
    // are required.
    EXPECT_EQ(text.rfind("\r\033[K[#######", 0), 0u) << text;
    EXPECT_NE(text.find("\r\033[K[##############################] 4/4 generations"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(ProgressBar, ADisabledBarWritesNothing)
{
    std::ostringstream out;
    ProgressBar bar(out, 4, false);
    bar.show(1, true);
    bar.clear();
    bar.finish(4);
    EXPECT_EQ(out.str(), "");
}
