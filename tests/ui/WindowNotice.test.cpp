#include "ui/WindowNotice.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WindowNotice, ShowsForItsSecondsFromWhenItIsGivenAndTheLatestReplacesTheLast)
{
    WindowNotice notice;
    EXPECT_FALSE(notice.shownAt(sf::Time::Zero));

    notice.show("Population saved to 'a'.", false, sf::seconds(10.0f));
    EXPECT_TRUE(notice.shownAt(sf::seconds(10.0f)));
    EXPECT_TRUE(notice.shownAt(sf::seconds(14.99f)));
    EXPECT_FALSE(notice.shownAt(sf::seconds(15.0f)));
    EXPECT_EQ(notice.text(), "Population saved to 'a'.");
    EXPECT_FALSE(notice.isFailure());

    notice.show("Could not load", true, sf::seconds(12.0f));
    EXPECT_TRUE(notice.shownAt(sf::seconds(16.5f)));
    EXPECT_FALSE(notice.shownAt(sf::seconds(17.0f)));
    EXPECT_EQ(notice.text(), "Could not load");
    EXPECT_TRUE(notice.isFailure());
}

}
