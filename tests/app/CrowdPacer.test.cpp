#include "app/CrowdPacer.hpp"

#include <gtest/gtest.h>

namespace {

sf::Time ms(int milliseconds)
{
    return sf::milliseconds(milliseconds);
}

TEST(CrowdPacer, TheFirstFrameIsAlwaysDrawn)
{
    const CrowdPacer pacer;
    EXPECT_TRUE(pacer.frameDue(true, 10000, ms(0)));
}

struct PacerCase {
    const char* what;
    bool lagging;
    std::size_t ladybugs;
    /// The last frame: when it began and how long it took.
    int began;
    int took;
    int now;
    bool due;
};

class CrowdPacerCases : public testing::TestWithParam<PacerCase> {};

TEST_P(CrowdPacerCases, DrawsOrSkipsTheTurn)
{
    const PacerCase& c = GetParam();
    CrowdPacer pacer;
    pacer.frameDrawn(ms(c.began), ms(c.began + c.took));
    EXPECT_EQ(pacer.frameDue(c.lagging, c.ladybugs, ms(c.now)), c.due) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Turns, CrowdPacerCases,
    testing::Values(
        // A world that keeps up draws every turn, however crowded.
        PacerCase{"keeping up, crowded, right after a frame", false, 10000, 1000, 400, 1401, true},
        // Below a thousand ladybugs every turn draws, lagging or not.
        PacerCase{"lagging, 999 ladybugs", true, 999, 1000, 5, 1006, true},
        PacerCase{"lagging, 1000 ladybugs, 99 ms after a cheap frame", true, 1000, 1000, 5, 1099, false},
        PacerCase{"lagging, 1000 ladybugs, 100 ms after a cheap frame", true, 1000, 1000, 5, 1100, true},
        // An expensive frame waits four of its own drawing times.
        PacerCase{"lagging, 400 ms frame, 1599 ms after it began", true, 10000, 1000, 400, 2599, false},
        PacerCase{"lagging, 400 ms frame, 1600 ms after it began", true, 10000, 1000, 400, 2600, true},
        PacerCase{"lagging, 30 ms frame, 119 ms after it began", true, 5000, 1000, 30, 1119, false},
        PacerCase{"lagging, 30 ms frame, 120 ms after it began", true, 5000, 1000, 30, 1120, true}),
    [](const testing::TestParamInfo<PacerCase>& info) { return std::string("case") + std::to_string(info.index); });

TEST(CrowdPacer, EachFrameSetsTheNextGap)
{
    CrowdPacer pacer;
    pacer.frameDrawn(ms(0), ms(500));
    EXPECT_FALSE(pacer.frameDue(true, 5000, ms(1000)));
    // A cheaper frame afterwards shortens the wait.
    pacer.frameDrawn(ms(2000), ms(2050));
    EXPECT_TRUE(pacer.frameDue(true, 5000, ms(2200)));
    EXPECT_FALSE(pacer.frameDue(true, 5000, ms(2199)));
}

} // namespace
