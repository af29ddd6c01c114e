/*
 * Checks when a notice shows, where it is placed and how it behaves among other panels. The first
 * test feeds times straight to a notice, the parameterised one gives plain rectangles to the
 * placement function, and the last group builds panels frame by frame. In that group the test body
 * and the frame callback share the fixture's members, so a flag or time changed in a test takes
 * effect at the next frame.
 */
#include "ui/WindowNotice.hpp"

#include "support/PanelFrames.hpp"
#include "ui/KeyList.hpp"
#include "ui/SettingsWindow.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(WindowNotice, ShowsForItsSecondsFromWhenItIsGivenAndTheLatestReplacesTheLast)
{
    WindowNotice notice;
    EXPECT_FALSE(notice.shownAt(sf::Time::Zero));

    notice.show("Population saved to 'a'.", false, sf::seconds(10.0f));
    EXPECT_TRUE(notice.shownAt(sf::seconds(10.0f)));
    EXPECT_TRUE(notice.shownAt(sf::seconds(14.99f)));
    // The end is exclusive: given at 10 s, the notice still shows at 14.99 s and is gone at 15 s.
    EXPECT_FALSE(notice.shownAt(sf::seconds(15.0f)));
    EXPECT_EQ(notice.text(), "Population saved to 'a'.");
    EXPECT_FALSE(notice.isFailure());

    notice.show("Could not load", true, sf::seconds(12.0f));
    // The second notice counts its own five seconds from 12 s, so it outlasts the first one's end
    // at 15 s.
    EXPECT_TRUE(notice.shownAt(sf::seconds(16.5f)));
    EXPECT_FALSE(notice.shownAt(sf::seconds(17.0f)));
    EXPECT_EQ(notice.text(), "Could not load");
    EXPECT_TRUE(notice.isFailure());
}

struct PlaceCase {
    const char* name;
    std::vector<sf::FloatRect> panels;
    sf::Vector2f expected;
};

// GoogleTest prints a parameter through this operator, so a failing case is reported by its name.
std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.name; }

class WindowNoticePlace : public ::testing::TestWithParam<PlaceCase> {};

// A notice of 400 x 100 on a 1280 x 800 screen: in the middle at x = 440, at the top if it may.
TEST_P(WindowNoticePlace, StandsAtTheTopInTheMiddleOrRightBelowAPanelItWouldCover)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(WindowNotice::placeClear({400.0f, 100.0f}, {1280, 800}, c.panels), c.expected);
}

// The notice spans x 440 to 840, so "beside" leaves one pixel free on each side (439 and 841).
// "under" gives 40 + 200 + 12 = 252. In both cases of two panels, clearing one puts the notice
// onto the other, which ends at 330, hence 342. "none free" would need 762, where 100 more pixels
// pass the screen's 800, so the place falls back to the top.
INSTANTIATE_TEST_SUITE_P(Panels, WindowNoticePlace, ::testing::Values(
    PlaceCase{"none", {}, {440.0f, 12.0f}},
    PlaceCase{"beside", {{100.0f, 0.0f, 339.0f, 600.0f}, {841.0f, 10.0f, 400.0f, 300.0f}}, {440.0f, 12.0f}},
    PlaceCase{"under", {{400.0f, 40.0f, 500.0f, 200.0f}}, {440.0f, 252.0f}},
    PlaceCase{"the lower of two", {{400.0f, 40.0f, 500.0f, 200.0f}, {300.0f, 230.0f, 200.0f, 100.0f}},
              {440.0f, 342.0f}},
    PlaceCase{"the higher of two", {{300.0f, 230.0f, 200.0f, 100.0f}, {700.0f, 0.0f, 100.0f, 200.0f}},
              {440.0f, 342.0f}},
    PlaceCase{"none free", {{0.0f, 0.0f, 1280.0f, 750.0f}}, {440.0f, 12.0f}}));

/// A notice with the settings window and the key list in a headless layer.
class WindowNoticeWindow : public ::testing::Test {
protected:
    // Builds two frames because an ImGui window that fits itself to its content knows its size
    // only after it has been built once.
    void showFor(const std::string& text, bool failure)
    {
        notice.show(text, failure, now);
        frames.frame();
        frames.frame();
    }

    sf::FloatRect area() const { return builtArea(notice.area()); }

    WindowNotice notice;
    SettingsWindow settings;
    KeyList keys;
    SettingsState state;
    bool settingsOpen = true;
    bool keysOpen = true;
    sf::Time now = sf::seconds(3.0f);
    // The callback reads the members above through `this`, so they are declared, and thus
    // initialised, before it. The notice is built after the panels it has to keep clear of.
    PanelFrames frames{[this] {
        if (settingsOpen)
            settings.show(state, settingsOpen);
        if (keysOpen)
            keys.show(frames.screen, keysOpen);
        notice.build(frames.screen, now);
    }};
};

TEST_F(WindowNoticeWindow, CoversNoOtherPanelAndStaysInFrontOfThemWhenOneIsClicked)
{
    frames.frame();
    frames.frame();
    // The key list moved up to the top, where a notice would stand.
    ASSERT_TRUE(keys.area());
    const sf::Vector2f top = PanelFrames::titleBar(*keys.area());
    // Moves the list's top to y = 20, just under the notice's top margin.
    frames.drag(top, top + sf::Vector2f(0.0f, 20.0f - keys.area()->top));
    showFor("Population saved to '/home/someone/populations/a.txt'.", false);
    const sf::FloatRect at = area();
    ASSERT_TRUE(keys.area() && settings.placeOf("Hazard rules"));
    EXPECT_FALSE(at.intersects(*keys.area())) << "the key list";
    const sf::Vector2f middle(at.left + at.width / 2.0f, at.top + at.height / 2.0f);
    EXPECT_EQ(frames.layer.panelAt(middle), "Notice");
    EXPECT_NE(frames.layer.panelAt({111.0f, 41.0f}), "Notice") << "the settings window's corner";

    // The key list, clicked and so brought to the front, dragged under the notice: the notice stays over it.
    const sf::FloatRect list = *keys.area();
    const sf::Vector2f grip = PanelFrames::titleBar(list);
    // Brings the list's middle to the notice's middle across, and its top to the notice's top.
    frames.drag(grip, grip + sf::Vector2f(middle.x - (list.left + list.width / 2.0f), at.top - list.top));
    frames.frame();
    ASSERT_TRUE(keys.area()->contains(middle)) << "the list was dragged under the notice";
    EXPECT_EQ(frames.layer.panelAt(middle), "Notice");
}

TEST_F(WindowNoticeWindow, ALongTextStaysWithinTheToolbarsColumnsAndAFailureHasItsOwnTitle)
{
    keysOpen = false;
    settingsOpen = false;
    showFor("Could not save to '" + std::string(400, 'x') + "'.", true);
    const sf::FloatRect at = area();
    EXPECT_EQ(at.top, WindowNotice::margin) << "at the top, with no other window shown";
    EXPECT_GE(at.left, WindowNotice::sideMargin - 1.0f);
    EXPECT_LE(at.left + at.width, 1920.0f - WindowNotice::sideMargin + 1.0f);
    EXPECT_GT(at.height, 3.0f * ImGuiLayer::fontPixels) << "the text goes on over more lines";
    EXPECT_EQ(frames.layer.panelAt({at.left + at.width / 2.0f, at.top + at.height / 2.0f}), "Could not do that");
}

TEST_F(WindowNoticeWindow, ItsCloseButtonTakesTheNoticeDownAndItGoesWhenItsTimeIsUp)
{
    showFor("Population loaded from 'a'.", false);
    frames.click(PanelFrames::closeButton(area()));
    EXPECT_FALSE(notice.shownAt(now));
    EXPECT_TRUE(keysOpen && settingsOpen) << "the close button was the notice's";

    showFor("Population loaded from 'b'.", false);
    ASSERT_TRUE(notice.area());
    // `now` is still the moment the notice was given, so this lands on its exclusive end; `area`
    // empties only once a frame has been built at that time.
    now += sf::seconds(WindowNotice::shownSeconds);
    frames.frame();
    EXPECT_FALSE(notice.area());
}

}
