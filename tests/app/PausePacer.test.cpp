#include "app/PausePacer.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Clock.hpp>

#include <ostream>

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
    EXPECT_GE(measured.getElapsedTime().asMicroseconds(), 6 * 16666);
}

}
