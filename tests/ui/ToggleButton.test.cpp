#include "ui/ToggleButton.hpp"

#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <vector>

namespace {

// Commands are plain functions, so what they see of the button goes through these.
const ToggleButton* observed = nullptr;
std::vector<bool> seenOnPress;
std::vector<bool> seenOnRelease;

void notePress(const sf::Event&)
{
    seenOnPress.push_back(observed->isOn);
}

void noteRelease(const sf::Event&)
{
    seenOnRelease.push_back(observed->isOn);
}

class ToggleButtonFlips : public testing::Test {
protected:
    void SetUp() override
    {
        seenOnPress.clear();
        seenOnRelease.clear();
        button.sprite.setTextureRect({0, 0, 70, 70});
        observed = &button;
    }
    void TearDown() override { observed = nullptr; }

    void click()
    {
        button.mousePressed(mouseEvent(sf::Event::MouseButtonPressed, 10, 10));
        button.mouseReleased(mouseEvent(sf::Event::MouseButtonReleased, 10, 10));
    }

    ToggleButton button{nullptr, nullptr};
};

TEST_F(ToggleButtonFlips, StartsOffWithNoCommandsAndFlipsOnPress)
{
    EXPECT_FALSE(button.isOn);
    EXPECT_FALSE(button.toggleOnRelease);
    EXPECT_FALSE(button.pressCallback);
    EXPECT_FALSE(button.releaseCallback);
    button.mousePressed(mouseEvent(sf::Event::MouseButtonPressed, 10, 10));
    EXPECT_TRUE(button.isOn);
}

TEST_F(ToggleButtonFlips, OnEveryPressTheStateFlipsBeforeThePressCommandRuns)
{
    button.pressCallback = notePress;
    button.releaseCallback = noteRelease;
    const std::vector<bool> expected{true, false, true};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        button.mousePressed(mouseEvent(sf::Event::MouseButtonPressed, 10, 10));
        EXPECT_EQ(button.isOn, expected[i]) << "press " << i;
        button.mouseReleased(mouseEvent(sf::Event::MouseButtonReleased, 10, 10));
        EXPECT_EQ(button.isOn, expected[i]) << "the release " << i << " flips nothing";
    }
    EXPECT_EQ(seenOnPress, expected);
    EXPECT_EQ(seenOnRelease, expected);
}

TEST_F(ToggleButtonFlips, OnReleaseThePressRunsItsCommandAndTheReleaseFlips)
{
    button.toggleOnRelease = true;
    button.pressCallback = notePress;
    button.releaseCallback = noteRelease;

    button.mousePressed(mouseEvent(sf::Event::MouseButtonPressed, 10, 10));
    EXPECT_FALSE(button.isOn);
    EXPECT_EQ(seenOnPress, std::vector<bool>{false});

    button.mouseReleased(mouseEvent(sf::Event::MouseButtonReleased, 10, 10));
    EXPECT_TRUE(button.isOn);
    EXPECT_EQ(seenOnRelease, std::vector<bool>{true});

    click();
    EXPECT_FALSE(button.isOn);
    EXPECT_EQ(seenOnPress, (std::vector<bool>{false, true}));
    EXPECT_EQ(seenOnRelease, (std::vector<bool>{true, false}));
}

TEST_F(ToggleButtonFlips, FlipsWithoutAnyCommandBound)
{
    click();
    EXPECT_TRUE(button.isOn);
    button.toggleOnRelease = true;
    click();
    EXPECT_FALSE(button.isOn);
}

// The respawn button as the toolbar has it: its command flips the world's flag on the press,
// the button flips on the release that ends that press. Wherever the release lands, the picture
// and the flag stay in step.
TEST(ToggleButtonInTheWorld, PictureAndFlagStayInStepWhereverTheReleaseLands)
{
    TestWorld world;
    auto respawn = std::make_unique<ToggleButton>(nullptr, nullptr);
    respawn->sprite.setTextureRect({0, 0, 70, 70});
    respawn->sprite.setPosition(0.0f, 140.0f);
    respawn->pressCallback = [&world](const sf::Event&) { world.onRespawnFood(); };
    respawn->toggleOnRelease = true;
    const ToggleButton& button = *respawn;
    world.buttons.push_back(std::move(respawn));
    auto other = std::make_unique<ImageButton>(nullptr);
    other->sprite.setTextureRect({0, 0, 70, 70});
    world.buttons.push_back(std::move(other));

    // Pressed on the button, released on the field: the picture follows on the release.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 170));
    EXPECT_TRUE(world.sim.respawnsFood());
    EXPECT_FALSE(button.isOn) << "the picture waits for the release";
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 600, 170));
    EXPECT_TRUE(button.isOn);

    // A full click flips both.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 170));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 30, 170));
    EXPECT_FALSE(world.sim.respawnsFood());
    EXPECT_FALSE(button.isOn);

    // A lone release, after a press elsewhere, flips neither.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 600, 170));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 30, 170));
    EXPECT_FALSE(world.sim.respawnsFood());
    EXPECT_FALSE(button.isOn);

    // Pressed on the button, released on another button: in step as well.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 30, 170));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 30, 30));
    EXPECT_TRUE(world.sim.respawnsFood());
    EXPECT_TRUE(button.isOn);
}

sf::Texture solidTexture(unsigned width, unsigned height, sf::Color colour)
{
    sf::Image image;
    image.create(width, height, colour);
    sf::Texture texture;
    texture.loadFromImage(image);
    return texture;
}

// Real pictures of different sizes: the picture follows the state, the rectangle stays that of
// the off picture shown first.
TEST(ToggleButtonDisplay, ShowsThePictureOfItsStateInTheFirstPicturesRectangle)
{
    if (!displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const sf::Texture on = solidTexture(40, 50, sf::Color::Green);
    const sf::Texture off = solidTexture(70, 70, sf::Color::Red);
    keepGraphicsDriverLoaded();

    for (const bool onRelease : {false, true}) {
        ToggleButton button(&on, &off);
        button.toggleOnRelease = onRelease;
        EXPECT_EQ(button.sprite.getTexture(), &off);
        EXPECT_EQ(button.sprite.getTextureRect(), sf::IntRect(0, 0, 70, 70));

        const std::vector<const sf::Texture*> expected{&on, &off, &on};
        for (const sf::Texture* picture : expected) {
            button.mousePressed(mouseEvent(sf::Event::MouseButtonPressed, 5, 5));
            EXPECT_EQ(button.sprite.getTexture() == picture, !onRelease) << "on release " << onRelease;
            button.mouseReleased(mouseEvent(sf::Event::MouseButtonReleased, 5, 5));
            EXPECT_EQ(button.sprite.getTexture(), picture) << "on release " << onRelease;
            EXPECT_EQ(button.isOn, picture == &on);
            EXPECT_EQ(button.sprite.getTextureRect(), sf::IntRect(0, 0, 70, 70));
            EXPECT_TRUE(button.contains(70.0f, 70.0f));
        }
    }
}

}
