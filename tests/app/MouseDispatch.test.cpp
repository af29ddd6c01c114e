#include "app/World.hpp"

#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"
#include "ui/ImageButton.hpp"
#include "ui/ToggleButton.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Calls per button, counted by plain functions as the toolbar's commands are.
std::array<int, 2> presses;
std::array<int, 2> releases;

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
// the row y = 70.
class WorldMouseDispatch : public testing::Test {
protected:
    void SetUp() override
    {
        presses = {};
        releases = {};
        makeButton(0, {0.0f, 0.0f}, countPress<0>, countRelease<0>);
        makeButton(1, {0.0f, 70.0f}, countPress<1>, countRelease<1>);
    }

    void makeButton(int index, sf::Vector2f position, ButtonCallback press, ButtonCallback release)
    {
        auto button = std::make_unique<ImageButton>(nullptr);
        button->sprite.setTextureRect({0, 0, 70, 70});
        button->sprite.setPosition(position);
        button->pressCallback = press;
        button->releaseCallback = release;
        made[static_cast<std::size_t>(index)] = button.get();
        world.buttons.push_back(std::move(button));
    }

    /// Puts the two buttons first in the toolbar's order, `first` before `second`.
    void offerInOrder(int first, int second)
    {
        const auto at = [this](int index) {
            return std::find_if(world.buttons.begin(), world.buttons.end(), [&](const auto& button) {
                return button.get() == made[static_cast<std::size_t>(index)];
            });
        };
        std::iter_swap(world.buttons.begin(), at(first));
        std::iter_swap(world.buttons.begin() + 1, at(second));
    }

    TestWorld world;
    std::array<const ImageButton*, 2> made{};
};

TEST_F(WorldMouseDispatch, TheSharedEdgeGoesToTheFirstButtonInOrder)
{
    for (const auto& [first, second] : {std::pair{0, 1}, std::pair{1, 0}}) {
        presses = {};
        releases = {};
        offerInOrder(first, second);
        world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 35, 70));
        world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 0, 70));
        EXPECT_EQ(presses[static_cast<std::size_t>(first)], 1) << "first " << first;
        EXPECT_EQ(releases[static_cast<std::size_t>(first)], 1) << "first " << first;
        EXPECT_EQ(presses[static_cast<std::size_t>(second)], 0) << "first " << first;
        EXPECT_EQ(releases[static_cast<std::size_t>(second)], 0) << "first " << first;
    }
}

TEST_F(WorldMouseDispatch, PressAndReleaseGoWhereEachOfThemIs)
{
    offerInOrder(0, 1);
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 10, 10));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 10, 110));
    EXPECT_EQ(presses, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(releases, (std::array<int, 2>{0, 1}));
}

TEST_F(WorldMouseDispatch, EveryMouseButtonClicks)
{
    offerInOrder(0, 1);
    int clicks = 0;
    for (sf::Mouse::Button button :
         {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle, sf::Mouse::XButton1, sf::Mouse::XButton2}) {
        world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 69, 139, button));
        world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 69, 139, button));
        ++clicks;
        EXPECT_EQ(presses[1], clicks) << button;
        EXPECT_EQ(releases[1], clicks) << button;
    }
    EXPECT_EQ(presses[0] + releases[0], 0);
}

TEST_F(WorldMouseDispatch, AClickBesideEveryButtonReachesNothing)
{
    offerInOrder(0, 1);
    // Just beyond the right edge, below the lower button, and far off in the field.
    for (const auto& [x, y] : {std::pair{71, 10}, std::pair{10, 141}, std::pair{900, 500}, std::pair{-1, 0}}) {
        EXPECT_FALSE(world.dispatchMouse(mouseEvent(sf::Event::MouseButtonPressed, x, y)));
        EXPECT_FALSE(world.dispatchMouse(mouseEvent(sf::Event::MouseButtonReleased, x, y)));
    }
    EXPECT_EQ(presses, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(releases, (std::array<int, 2>{0, 0}));
}

TEST_F(WorldMouseDispatch, AReleaseCommandPressedOnButReleasedOutsideRunsNothing)
{
    auto moreFood = std::make_unique<ImageButton>(nullptr);
    moreFood->sprite.setTextureRect({0, 0, 70, 70});
    moreFood->releaseCallback = [this](const sf::Event&) { world.onMoreFood(); };
    world.buttons.insert(world.buttons.begin(), std::move(moreFood));

    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 30));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 300, 30));
    EXPECT_EQ(world.sim.foodCount(), 0u);

    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 30));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 30, 30));
    EXPECT_EQ(world.sim.foodCount(), 1u);
}

TEST_F(WorldMouseDispatch, AToggleButtonFlipsAndRunsItsCommandOnPress)
{
    auto pause = std::make_unique<ToggleButton>(nullptr, nullptr);
    pause->sprite.setTextureRect({0, 0, 70, 70});
    pause->sprite.setPosition(1850.0f, 1010.0f);
    pause->pressCallback = [this](const sf::Event&) { world.onPlayPause(); };
    ToggleButton& button = *pause;
    world.buttons.push_back(std::move(pause));

    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 1900, 1050, sf::Mouse::Right));
    EXPECT_TRUE(world.paused);
    EXPECT_TRUE(button.isOn);
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 1900, 1050, sf::Mouse::Right));
    EXPECT_TRUE(world.paused);
    EXPECT_TRUE(button.isOn);
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 1920, 1080));
    EXPECT_FALSE(world.paused);
    EXPECT_FALSE(button.isOn);
}

}
