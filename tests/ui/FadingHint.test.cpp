#include "ui/FadingHint.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FadingHint, ShowsWholeForItsSecondsThenFadesOutAndNeverShowsUnstarted)
{
    FadingHint hint;
    EXPECT_EQ(hint.opacityAt(sf::seconds(1.0f)), 0);

    hint.start(sf::seconds(2.0f));
    const float fadeStarts = 2.0f + FadingHint::steadySeconds;
    EXPECT_EQ(hint.opacityAt(sf::seconds(1.0f)), 0);
    EXPECT_EQ(hint.opacityAt(sf::seconds(2.0f)), 255);
    EXPECT_EQ(hint.opacityAt(sf::seconds(fadeStarts - 0.01f)), 255);
    EXPECT_EQ(hint.opacityAt(sf::seconds(fadeStarts + FadingHint::fadeSeconds / 2.0f)), 128);
    EXPECT_GT(hint.opacityAt(sf::seconds(fadeStarts + 0.1f)), hint.opacityAt(sf::seconds(fadeStarts + 1.0f)));
    EXPECT_EQ(hint.opacityAt(sf::seconds(fadeStarts + FadingHint::fadeSeconds)), 0);
    EXPECT_EQ(hint.opacityAt(sf::seconds(1000.0f)), 0);
}

}
