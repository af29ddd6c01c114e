/*
 * Checks the button tooltips with hand-fed pointer events and times, so nothing waits on a real
 * clock. The fixture registers two buttons; each step moves, presses or leaves and then asks what
 * shows at a given second.
 */
#include "ui/Tooltips.hpp"

#include <gtest/gtest.h>

namespace {

class TooltipsTest : public testing::Test {
protected:
    void SetUp() override
    {
        tips.add({0.0f, 0.0f, 70.0f, 70.0f}, "Less food");
        tips.add({1210.0f, 730.0f, 70.0f, 70.0f}, "Pause / play (P)");
    }

    // Turns the null that stands for no tooltip into "(none)", so that expectations compare plain
    // strings.
    const std::string shownAt(float seconds) const
    {
        const std::string* text = tips.shownAt(sf::seconds(seconds));
        return text ? *text : "(none)";
    }

    Tooltips tips;
};

TEST_F(TooltipsTest, ANameShowsOnceThePointerHasRestedOnItsButton)
{
    EXPECT_EQ(shownAt(5.0f), "(none)") << "no pointer yet";
    tips.moved({1240.0f, 760.0f}, sf::seconds(10.0f));
    EXPECT_EQ(shownAt(10.0f + Tooltips::restBeforeShown.asSeconds() - 0.01f), "(none)");
    EXPECT_EQ(shownAt(10.0f + Tooltips::restBeforeShown.asSeconds()), "Pause / play (P)");
    tips.moved({30.0f, 30.0f}, sf::seconds(12.0f));
    // Bounds the rest from both sides: 0.1 s after the move at 12 s is too short, 1 s is enough.
    EXPECT_EQ(shownAt(12.1f), "(none)") << "moving starts the rest anew";
    EXPECT_EQ(shownAt(13.0f), "Less food");
    tips.moved({600.0f, 400.0f}, sf::seconds(14.0f));
    EXPECT_EQ(shownAt(20.0f), "(none)") << "on the field";
}

TEST_F(TooltipsTest, APressOrLeavingTheWindowHidesTheNameUntilThePointerMoves)
{
    tips.moved({30.0f, 30.0f}, sf::seconds(1.0f));
    tips.pressed();
    EXPECT_EQ(shownAt(5.0f), "(none)");
    tips.moved({31.0f, 30.0f}, sf::seconds(6.0f));
    EXPECT_EQ(shownAt(7.0f), "Less food");
    tips.left();
    EXPECT_EQ(shownAt(8.0f), "(none)");
}

}
