#include "ui/ToggleButton.hpp"

#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <vector>

namespace {

// A toggle that shows a flag of the test's, as the toolbar's show the program's state; its
// commands note what the button shows when they run, and the press command flips the flag.
class ToggleButtonShows : public testing::Test {
protected:
    void SetUp() override { button.sprite.setTextureRect({0, 0, 70, 70}); }

    void flipOnPress()
    {
        button.pressCallback = [this](const sf::Event&) {
            seenOnPress.push_back(button.isOn());
            flag = !flag;
        };
        button.releaseCallback = [this](const sf::Event&) { seenOnRelease.push_back(button.isOn()); };
    }

    void press() { button.mousePressed(mouseEvent(sf::Event::MouseButtonPressed, 10, 10)); }
    void release() { button.mouseReleased(mouseEvent(sf::Event::MouseButtonReleased, 10, 10)); }

    bool flag = false;
    std::vector<bool> seenOnPress;
    std::vector<bool> seenOnRelease;
    const sf::Texture on;
    const sf::Texture off;
    ToggleButton button{&on, &off, [this] { return flag; }};
};

TEST_F(ToggleButtonShows, TheStateItReadsWithoutAnyClick)
{
    EXPECT_FALSE(button.followsOnRelease);
    EXPECT_FALSE(button.pressCallback);
    EXPECT_FALSE(button.releaseCallback);
    EXPECT_FALSE(button.isOn());
    EXPECT_EQ(button.picture(), &off);
    // The state changed by anything else, a key say: the picture follows at once.
    flag = true;
    EXPECT_TRUE(button.isOn());
    EXPECT_EQ(button.picture(), &on);
    flag = false;
    EXPECT_EQ(button.picture(), &off);
}

TEST_F(ToggleButtonShows, NothingButTheStateWithoutOne)
{
    ToggleButton stateless(&on, &off, nullptr);
    stateless.mousePressed(mouseEvent(sf::Event::MouseButtonPressed, 0, 0));
    stateless.mouseReleased(mouseEvent(sf::Event::MouseButtonReleased, 0, 0));
    EXPECT_FALSE(stateless.isOn());
    EXPECT_EQ(stateless.picture(), &off);
}

TEST_F(ToggleButtonShows, ThePressCommandsChangeAtOnce)
{
    flipOnPress();
    const std::vector<bool> expected{true, false, true};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        press();
        EXPECT_EQ(button.isOn(), expected[i]) << "press " << i;
        release();
        EXPECT_EQ(button.isOn(), expected[i]) << "the release " << i << " changes nothing";
    }
    EXPECT_EQ(seenOnPress, (std::vector<bool>{false, true, false})) << "the command changes the state";
    EXPECT_EQ(seenOnRelease, expected);
}

TEST_F(ToggleButtonShows, OnReleaseThePictureWaitsForTheReleaseThatEndsThePress)
{
    button.followsOnRelease = true;
    flipOnPress();

    press();
    EXPECT_TRUE(flag);
    EXPECT_FALSE(button.isOn()) << "the picture waits for the release";
    release();
    EXPECT_TRUE(button.isOn());
    EXPECT_EQ(seenOnRelease, std::vector<bool>{true});

    // A release elsewhere ends the press too.
    press();
    EXPECT_TRUE(button.isOn());
    button.releasedElsewhere();
    EXPECT_FALSE(button.isOn());

    // A release without a press before it shows the state as it is.
    release();
    EXPECT_FALSE(button.isOn());
    flag = true;
    EXPECT_TRUE(button.isOn());
}

// The respawn button as the toolbar has it: its command flips the simulation's flag on the press,
// the picture follows on the release that ends that press. Wherever the release lands, the
// picture and the flag end in step.
TEST(ToggleButtonInTheWorld, PictureAndFlagStayInStepWhereverTheReleaseLands)
{
    TestWorld world;
    auto respawn = std::make_unique<ToggleButton>(nullptr, nullptr, [&world] { return world.sim.respawnsFood(); });
    respawn->sprite.setTextureRect({0, 0, 70, 70});
    respawn->sprite.setPosition(0.0f, 140.0f);
    respawn->pressCallback = [&world](const sf::Event&) { world.onRespawnFood(); };
    respawn->followsOnRelease = true;
    const ToggleButton& button = *respawn;
    world.toolbar.add(std::move(respawn));
    auto other = std::make_unique<ImageButton>(nullptr);
    other->sprite.setTextureRect({0, 0, 70, 70});
    world.toolbar.add(std::move(other));

    // Pressed on the button, released on the field: the picture follows on the release.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 170));
    EXPECT_TRUE(world.sim.respawnsFood());
    EXPECT_FALSE(button.isOn()) << "the picture waits for the release";
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 600, 170));
    EXPECT_TRUE(button.isOn());

    // A full click flips both.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 170));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 30, 170));
    EXPECT_FALSE(world.sim.respawnsFood());
    EXPECT_FALSE(button.isOn());

    // A lone release, after a press elsewhere, flips neither.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 600, 170));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 30, 170));
    EXPECT_FALSE(world.sim.respawnsFood());
    EXPECT_FALSE(button.isOn());

    // Pressed on the button, released on another button: in step as well.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 170));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 30, 30));
    EXPECT_TRUE(world.sim.respawnsFood());
    EXPECT_TRUE(button.isOn());
}

sf::Texture solidTexture(unsigned width, unsigned height, sf::Color colour)
{
    sf::Image image;
    image.create(width, height, colour);
    sf::Texture texture;
    texture.loadFromImage(image);
    return texture;
}

// Real pictures of different sizes: the window shows the picture of the state, the rectangle stays
// that of the off picture shown first.
TEST(ToggleButtonDisplay, DrawsThePictureOfItsStateInTheOffPicturesRectangle)
{
    if (!displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const sf::Texture on = solidTexture(40, 50, sf::Color::Green);
    const sf::Texture off = solidTexture(70, 70, sf::Color::Red);
    sf::RenderTexture window;
    ASSERT_TRUE(window.create(100, 100));
    keepGraphicsDriverLoaded();
    const auto drawnColour = [&window](const ToggleButton& button) {
        window.clear(sf::Color::Black);
        button.draw(window);
        window.display();
        return window.getTexture().copyToImage().getPixel(5, 5);
    };

    bool flag = false;
    ToggleButton button(&on, &off, [&flag] { return flag; });
    button.pressCallback = [&flag](const sf::Event&) { flag = !flag; };
    EXPECT_EQ(button.sprite.getTexture(), &off);
    EXPECT_EQ(button.sprite.getTextureRect(), sf::IntRect(0, 0, 70, 70));
    EXPECT_EQ(drawnColour(button), sf::Color::Red);
    for (const bool onRelease : {false, true}) {
        button.followsOnRelease = onRelease;
        for (const sf::Color expected : {sf::Color::Green, sf::Color::Red}) {
            const sf::Color before = drawnColour(button);
            button.mousePressed(mouseEvent(sf::Event::MouseButtonPressed, 5, 5));
            EXPECT_EQ(drawnColour(button), onRelease ? before : expected) << "on release " << onRelease;
            button.mouseReleased(mouseEvent(sf::Event::MouseButtonReleased, 5, 5));
            EXPECT_EQ(drawnColour(button), expected) << "on release " << onRelease;
            EXPECT_EQ(button.sprite.getTextureRect(), sf::IntRect(0, 0, 70, 70));
            EXPECT_TRUE(button.contains(70.0f, 70.0f));
        }
    }
}

}
