/*
 * Checks how mouse presses and releases reach toolbar buttons. The fixture's tests hand events
 * straight to a toolbar of two adjoining buttons, whose callbacks add to counters shared by the
 * whole file and cleared before each test. The last two tests send events through the world
 * instead and look at what the commands did to it.
 */
#include "app/World.hpp"

#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"
#include "ui/ImageButton.hpp"
#include "ui/Toolbar.hpp"
#include "ui/ToggleButton.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Calls per button, counted by plain functions as the toolbar's commands are.
std::array<int, 2> presses;
std::array<int, 2> releases;

// The index is a template argument because a plain function has nowhere to keep it; countPress<0>
// and countPress<1> are two separate functions.
template <int Button>
void countPress(const sf::Event&)
{
    ++presses[Button];
}

template <int Button>
void countRelease(const sf::Event&)
{
    ++releases[Button];
}

// Two 70 × 70 buttons, button 0 at (0, 0) and button 1 right below it at (0, 70): they share
// the row y = 70. The toolbar offers clicks to them in the order they were added.
class ToolbarMouseDispatch : public testing::Test {
protected:
    // The counters outlive a test, so counts left by the one before would add to this one's.
    void SetUp() override
    {
        presses = {};
        releases = {};
    }

    /// A toolbar of the two buttons, `first` before `second` in its order.
    static Toolbar inOrder(int first, int second)
    {
        Toolbar toolbar;
        for (const int index : {first, second}) {
            auto button = std::make_unique<ImageButton>(nullptr);
            // The sprite's bounds come from its texture rectangle, so the button has an area to
            // click without a picture.
            button->sprite.setTextureRect({0, 0, 70, 70});
            // The place follows the index, not the order of adding, so swapping the order leaves
            // both buttons where they are.
            button->sprite.setPosition(0.0f, index == 0 ? 0.0f : 70.0f);
            button->pressCallback = index == 0 ? ButtonCallback(countPress<0>) : ButtonCallback(countPress<1>);
            button->releaseCallback = index == 0 ? ButtonCallback(countRelease<0>) : ButtonCallback(countRelease<1>);
            toolbar.add(std::move(button));
        }
        return toolbar;
    }

    static void send(Toolbar& toolbar, const std::vector<sf::Event>& events)
    {
        for (const sf::Event& event : events)
            EXPECT_TRUE(toolbar.dispatchMouse(event));
    }
};

TEST_F(ToolbarMouseDispatch, TheSharedEdgeGoesToTheFirstButtonInOrder)
{
    // With 1 added first, the lower button gets the click on y = 70: the order decides, not the
    // position.
    for (const auto& [first, second] : {std::pair{0, 1}, std::pair{1, 0}}) {
        // SetUp runs once for the test, not per round, so the second order needs its own reset.
        presses = {};
        releases = {};
        Toolbar toolbar = inOrder(first, second);
        send(toolbar, {mouseEvent(sf::Event::MouseButtonPressed, 35, 70),
                       mouseEvent(sf::Event::MouseButtonReleased, 0, 70)});
        EXPECT_EQ(presses[static_cast<std::size_t>(first)], 1) << "first " << first;
        EXPECT_EQ(releases[static_cast<std::size_t>(first)], 1) << "first " << first;
        EXPECT_EQ(presses[static_cast<std::size_t>(second)], 0) << "first " << first;
        EXPECT_EQ(releases[static_cast<std::size_t>(second)], 0) << "first " << first;
    }
}

TEST_F(ToolbarMouseDispatch, PressAndReleaseGoWhereEachOfThemIs)
{
    Toolbar toolbar = inOrder(0, 1);
    // y = 10 lies on button 0 and y = 110 on button 1, which spans 70 to 140. Button 1 gets the
    // release although it never saw the press.
    send(toolbar, {mouseEvent(sf::Event::MouseButtonPressed, 10, 10),
                   mouseEvent(sf::Event::MouseButtonReleased, 10, 110)});
    EXPECT_EQ(presses, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(releases, (std::array<int, 2>{0, 1}));
}

TEST_F(ToolbarMouseDispatch, EveryMouseButtonClicks)
{
    Toolbar toolbar = inOrder(0, 1);
    int clicks = 0;
    for (sf::Mouse::Button button :
         {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle, sf::Mouse::XButton1, sf::Mouse::XButton2}) {
        send(toolbar, {mouseEvent(sf::Event::MouseButtonPressed, 69, 139, button),
                       mouseEvent(sf::Event::MouseButtonReleased, 69, 139, button)});
        ++clicks;
        EXPECT_EQ(presses[1], clicks) << button;
        EXPECT_EQ(releases[1], clicks) << button;
    }
    EXPECT_EQ(presses[0] + releases[0], 0);
}

TEST_F(ToolbarMouseDispatch, AClickBesideEveryButtonReachesNothing)
{
    Toolbar toolbar = inOrder(0, 1);
    // Just beyond the right edge, below the lower button, and far off in the field.
    for (const auto& [x, y] : {std::pair{71, 10}, std::pair{10, 141}, std::pair{900, 500}, std::pair{-1, 0}}) {
        // The edges at 70 and 140 still belong to the buttons, so the near misses start at 71 and
        // 141.
        EXPECT_FALSE(toolbar.dispatchMouse(mouseEvent(sf::Event::MouseButtonPressed, x, y)));
        EXPECT_FALSE(toolbar.dispatchMouse(mouseEvent(sf::Event::MouseButtonReleased, x, y)));
    }
    EXPECT_EQ(presses, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(releases, (std::array<int, 2>{0, 0}));
}

// The world's events reach the toolbar's buttons.
TEST(WorldMouseDispatch, AReleaseCommandPressedOnButReleasedOutsideRunsNothing)
{
    TestWorld world;
    auto moreFood = std::make_unique<ImageButton>(nullptr);
    moreFood->sprite.setTextureRect({0, 0, 70, 70});
    moreFood->releaseCallback = [&world](const sf::Event&) { world.onMoreFood(); };
    world.toolbar.add(std::move(moreFood));

    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 30));
    // x = 300 is off the button, which spans 0 to 70, so the release command must not run despite
    // the press.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 300, 30));
    EXPECT_EQ(world.sim.foodCount(), 0u);

    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 30));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 30, 30));
    EXPECT_EQ(world.sim.foodCount(), 1u);
}

TEST(WorldMouseDispatch, AToggleButtonRunsItsCommandOnPressAndShowsItsEffect)
{
    TestWorld world;
    auto pause = std::make_unique<ToggleButton>(nullptr, nullptr, [&world] { return world.paused; });
    pause->sprite.setTextureRect({0, 0, 70, 70});
    pause->sprite.setPosition(1850.0f, 1010.0f);
    pause->pressCallback = [&world](const sf::Event&) { world.onPlayPause(); };
    // Taken before the move: the toolbar then owns the button, which stays at the same address.
    ToggleButton& button = *pause;
    world.toolbar.add(std::move(pause));

    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 1900, 1050, sf::Mouse::Right));
    EXPECT_TRUE(world.paused);
    EXPECT_TRUE(button.isOn());
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 1900, 1050, sf::Mouse::Right));
    EXPECT_TRUE(world.paused);
    EXPECT_TRUE(button.isOn());
    // The button spans 1850 to 1920 and 1010 to 1080, so this is its very corner, and a press
    // there still counts.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 1920, 1080));
    EXPECT_FALSE(world.paused);
    EXPECT_FALSE(button.isOn());
}

}
