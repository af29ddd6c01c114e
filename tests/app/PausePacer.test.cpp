/*
 * Checks how a paused program paces itself: how long a turn rests, and whether it draws a frame.
 * Drawn frames and changes are reported to the pacer, which then answers whether another frame is
 * due at a time passed in by the test.
 */
#include "app/PausePacer.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Clock.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct RestCase {
    sf::Int64 spentMicroseconds;
    sf::Int64 restMicroseconds;
};

void PrintTo(const RestCase& c, std::ostream* os)
{
    *os << c.spentMicroseconds << " us spent";
}

class PausePacerRest : public testing::TestWithParam<RestCase> {};

TEST_P(PausePacerRest, IsWhatIsLeftOfASixtiethOfASecond)
{
    const RestCase& c = GetParam();
    EXPECT_EQ(PausePacer::rest(sf::microseconds(c.spentMicroseconds)).asMicroseconds(), c.restMicroseconds);
}

// A sixtieth of a second is 16666 whole microseconds, so 10000 spent leaves 6666. A turn that
// overran, as with 50000, rests 0 and not a negative time.
INSTANTIATE_TEST_SUITE_P(Turns, PausePacerRest,
    testing::Values(RestCase{0, 16666}, RestCase{10000, 6666}, RestCase{16665, 1}, RestCase{16666, 0},
        RestCase{50000, 0}));

TEST(PausePacer, APausedTurnLastsAFrameAtLeast)
{
    PausePacer pacer;
    const sf::Clock measured;
    for (int turn = 0; turn < 6; ++turn) {
        pacer.turnBegins();
        pacer.sleepOutFrame();
    }
    // Only a lower bound, since a sleep may run over: six empty turns take at least 99996 us.
    EXPECT_GE(measured.getElapsedTime().asMicroseconds(), 6 * 16666);
}


/// A paused turn at `now` ms, after frames drawn at `drawn` ms and a change or not since the last.
struct DueCase {
    const char* name;
    std::vector<int> drawnMs;
    bool changedSince;
    int nowMs;
    bool due;
};

class PausePacerFrames : public testing::TestWithParam<DueCase> {};

TEST_P(PausePacerFrames, DrawsAfterAChangeOrWhenTheLastFrameIsHalfASecondOld)
{
    const DueCase& c = GetParam();
    PausePacer pacer;
    for (const int at : c.drawnMs)
        pacer.frameDrawn(sf::milliseconds(at));
    if (c.changedSince)
        pacer.changed();
    EXPECT_EQ(pacer.frameDue(sf::milliseconds(c.nowMs)), c.due);
}

// The half second is inclusive: 1499 - 1000 = 499 ms is not due, 500 is. In the last case 1100 -
// 800 = 300 ms rests, while counting from 400 would give 700 and a frame.
INSTANTIATE_TEST_SUITE_P(Turns, PausePacerFrames,
    testing::Values(DueCase{"beforeAnyFrame", {}, false, 0, true},
        DueCase{"rightAfterAFrame", {1000}, false, 1017, false},
        DueCase{"justShortOfHalfASecond", {1000}, false, 1499, false},
        DueCase{"halfASecondOn", {1000}, false, 1500, true},
        DueCase{"longAfter", {1000}, false, 9000, true},
        DueCase{"anEventRightAfterAFrame", {1000}, true, 1001, true},
        DueCase{"theLastOfSeveralFramesCounts", {0, 400, 800}, false, 1100, false}),
    [](const testing::TestParamInfo<DueCase>& info) { return std::string(info.param.name); });

TEST(PausePacer, AChangeIsDrawnOnceThenTheFrameRests)
{
    PausePacer pacer;
    pacer.frameDrawn(sf::milliseconds(0));
    pacer.changed();
    ASSERT_TRUE(pacer.frameDue(sf::milliseconds(10)));
    // Drawing uses up the change; the turns below reach 384 ms after this frame, short of half a
    // second.
    pacer.frameDrawn(sf::milliseconds(10));
    // 60 turns a second for the next 0.4 s: none of them draws.
    for (int turn = 1; turn <= 24; ++turn)
        EXPECT_FALSE(pacer.frameDue(sf::milliseconds(10 + turn * 16))) << "turn " << turn;
}
}
