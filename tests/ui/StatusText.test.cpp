/*
 * Checks the text composed from a set of world values and the place where that text stands in the
 * window. Small builder functions start from the state after set-up or from default values and
 * change only what a case is about, and the compose suite compares the full text. A second suite
 * feeds one rate into both percentage lines and looks for those two lines alone. The position
 * tests vary the window height, then the character size.
 */
#include "ui/StatusText.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <string>

namespace {

// The world as set-up leaves it: 5 food items, 20 ladybugs, no hazard, the first rates.
StatusValues afterSetup()
{
    // Hazards, generation and the flags keep their defaults, which the expected texts show as 0
    // and as no note.
    StatusValues values;
    values.foodCount = 5;
    values.bugCount = 20;
    values.mutationRate = 0.05;
    values.elitismRate = 0.2;
    return values;
}

struct ComposeCase {
    const char* name;
    StatusValues values;
    std::string text;
};

// GoogleTest prints a failing parameter through this operator, so the message carries the case's
// name instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ComposeCase& c)
{
    return out << c.name;
}

StatusValues runningAtSpeedTwoWithFoodRespawning()
{
    StatusValues values = afterSetup();
    values.respawnFood = true;
    values.generation = 3;
    values.speed = 2;
    return values;
}

StatusValues pausedAndHidingAtSpeedSixteen()
{
    StatusValues values = afterSetup();
    values.paused = true;
    values.hideNonElite = true;
    // Must not appear in the text, since the pause takes the place of the speed.
    values.speed = 16;
    values.generation = 1234;
    values.hazardCount = 2;
    return values;
}

StatusValues atMaxFromEight(bool paused)
{
    StatusValues values = afterSetup();
    // Speed 8 stays set beside maxSpeed, so a text showing 8x in place of max would fail.
    values.speed = 8;
    values.maxSpeed = true;
    values.paused = paused;
    return values;
}

StatusValues nothingAtSpeedOne()
{
    StatusValues values;
    values.speed = 1;
    return values;
}

class StatusTextCompose : public testing::TestWithParam<ComposeCase> {};

TEST_P(StatusTextCompose, GivesTheSixLines)
{
    EXPECT_EQ(StatusText::compose(GetParam().values), GetParam().text);
}

// The function at the end names each test after its case, so case names must be unique and made of
// letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Worlds, StatusTextCompose,
    testing::Values(ComposeCase{"RunningAtSpeedTwoWithFoodRespawning", runningAtSpeedTwoWithFoodRespawning(),
                                "Food: 5 (Respawning food)\n"
                                "Bugs: 20\n"
                                "Hazard: 0\n"
                                "Generation: 3 (Speed = 2x)\n"
                                "Mutation probability: 5%\n"
                                "Elitism percentage: 20%\n"},
                    // A paused world shows no speed; hiding shows its note.
                    ComposeCase{"PausedAndHiding", pausedAndHidingAtSpeedSixteen(),
                                "Food: 5\n"
                                "Bugs: 20 (Hiding non elite bugs)\n"
                                "Hazard: 2\n"
                                "Generation: 1234 (Paused)\n"
                                "Mutation probability: 5%\n"
                                "Elitism percentage: 20%\n"},
                    // At max the speed kept for later does not show; paused, neither does max.
                    ComposeCase{"RunningAtMax", atMaxFromEight(false),
                                "Food: 5\n"
                                "Bugs: 20\n"
                                "Hazard: 0\n"
                                "Generation: 0 (Speed = max)\n"
                                "Mutation probability: 5%\n"
                                "Elitism percentage: 20%\n"},
                    ComposeCase{"PausedAtMax", atMaxFromEight(true),
                                "Food: 5\n"
                                "Bugs: 20\n"
                                "Hazard: 0\n"
                                "Generation: 0 (Paused)\n"
                                "Mutation probability: 5%\n"
                                "Elitism percentage: 20%\n"},
                    ComposeCase{"CountsOfZeroShowAsZero", nothingAtSpeedOne(),
                                "Food: 0\n"
                                "Bugs: 0\n"
                                "Hazard: 0\n"
                                "Generation: 0 (Speed = 1x)\n"
                                "Mutation probability: 0%\n"
                                "Elitism percentage: 0%\n"}),
    [](const testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

struct RateCase {
    double rate;
    std::string shown;
};

// Sixteen digits keep the drift visible in a failure message: the stream's default of six would
// print 0.9900000000000007 as 0.99.
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << "rate " << std::setprecision(16) << c.rate;
}

class StatusTextRates : public testing::TestWithParam<RateCase> {};

// Rates are shown as percentages with at most 6 significant digits, so the drift that repeated
// key steps leave in a rate does not show.
TEST_P(StatusTextRates, ShowsBothRatesAsShortPercentages)
{
    const RateCase c = GetParam();
    StatusValues values = afterSetup();
    values.mutationRate = c.rate;
    values.elitismRate = c.rate;
    const std::string text = StatusText::compose(values);
    // The line break in front and the percent sign behind pin the whole value, so an expected 5
    // matches neither 15% nor 5.5%.
    EXPECT_NE(text.find("\nMutation probability: " + c.shown + "%\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nElitism percentage: " + c.shown + "%\n"), std::string::npos) << text;
}

// 0.9900000000000007 is 99.00000000000007 percent, which six significant digits round to 99;
// 0.0009999999999999653 becomes 0.1 in the same way, while 0.125 keeps its 12.5.
INSTANTIATE_TEST_SUITE_P(Rates, StatusTextRates,
                         testing::Values(RateCase{0.05, "5"}, RateCase{0.125, "12.5"}, RateCase{0.2, "20"},
                                         RateCase{0.9900000000000007, "99"},
                                         RateCase{0.0009999999999999653, "0.1"}, RateCase{0.999, "99.9"},
                                         RateCase{0.01, "1"}));

struct PlaceCase {
    unsigned height;
    float y;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << "height " << c.height;
}

class StatusTextPosition : public testing::TestWithParam<PlaceCase> {};

TEST_P(StatusTextPosition, StandsAtTheBottomLeft)
{
    const PlaceCase c = GetParam();
    EXPECT_EQ(StatusText::position(c.height, StatusText::characterSize), sf::Vector2f(5.0f, c.y));
}

// At the standard character size each y is the height less 133: 1080 - 133 = 947 and 600 - 133 =
// 467.
INSTANTIATE_TEST_SUITE_P(Windows, StatusTextPosition,
                         testing::Values(PlaceCase{1080, 947.0f}, PlaceCase{768, 635.0f}, PlaceCase{800, 667.0f},
                                         PlaceCase{600, 467.0f}));

TEST(StatusText, TheCharacterSizeIs18)
{
    EXPECT_EQ(StatusText::characterSize, 18u);
    // Size 10 leaves 85 pixels below y, against 133 at size 18: 48 fewer for 8 sizes, so 6 for
    // each size, one for each line of text.
    EXPECT_EQ(StatusText::position(1080, 10), sf::Vector2f(5.0f, 995.0f));
}

}
