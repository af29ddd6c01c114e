/*
 * Tests a button's hit area and the commands its mouse handlers run. The hit tests place a sprite
 * that has no texture and compare the button's answers at the edges and just beyond them. The
 * command tests register plain functions that record their calls in variables shared by the file,
 * which the fixture resets before each test.
 */
#include "ui/ImageButton.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HitCase {
    float x;
    float y;
    bool inside;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HitCase;
// a failing case is then named by its point.
void PrintTo(const HitCase& c, std::ostream* out)
{
    *out << "(" << c.x << ", " << c.y << ")";
}

// A 70 × 70 picture at (0, 70), as the more-food button stands; no texture is needed for the
// hit test, only the sprite's texture rectangle.
class ImageButtonHitTest : public testing::TestWithParam<HitCase> {
protected:
    ImageButtonHitTest()
    {
        button.sprite.setTextureRect({0, 0, 70, 70});
        button.sprite.setPosition(0.0f, 70.0f);
    }

    ImageButton button{nullptr};
};

TEST_P(ImageButtonHitTest, CoversTheClosedRectangleOfItsPicture)
{
    const HitCase c = GetParam();
    EXPECT_EQ(button.contains(c.x, c.y), c.inside);
}

// The rectangle spans x 0 to 70 and y 70 to 140, both ends included: (70, 140) hits while (70.5,
// 100) misses.
INSTANTIATE_TEST_SUITE_P(EdgesAndBeyond, ImageButtonHitTest,
                         testing::Values(HitCase{0, 70, true}, HitCase{70, 140, true}, HitCase{35, 100, true},
                                         HitCase{70, 70, true}, HitCase{0, 140, true}, HitCase{70.5f, 100, false},
                                         HitCase{71, 100, false}, HitCase{35, 141, false},
                                         HitCase{35, 69, false}, HitCase{-1, 100, false},
                                         HitCase{-0.5f, 100, false}));

TEST(ImageButton, WithoutAPictureAnswersOnlyForItsPosition)
{
    ImageButton button(nullptr);
    button.sprite.setPosition(1920.0f, 1010.0f);
    // With no width or height the closed rectangle shrinks to one point, so even half a pixel away
    // misses.
    ASSERT_EQ(button.sprite.getTextureRect(), sf::IntRect());

    EXPECT_TRUE(button.contains(1920.0f, 1010.0f));
    const std::vector<sf::Vector2f> around{{1919.0f, 1010.0f}, {1921.0f, 1010.0f}, {1920.0f, 1009.0f},
                                           {1920.0f, 1011.0f}, {1920.5f, 1010.0f}, {1920.0f, 1010.5f}};
    for (const sf::Vector2f& point : around)
        EXPECT_FALSE(button.contains(point.x, point.y)) << point.x << ", " << point.y;
}

int pressCalls;
int releaseCalls;
int lastEventX;

void notePress(const sf::Event& event)
{
    ++pressCalls;
    lastEventX = event.mouseButton.x;
}

void noteRelease(const sf::Event& event)
{
    ++releaseCalls;
    lastEventX = event.mouseButton.x;
}

class ImageButtonCommands : public testing::Test {
protected:
    void SetUp() override
    {
        pressCalls = 0;
        releaseCalls = 0;
        // Neither x sent by the tests, 12 or 56, equals -1, so a command that never ran cannot
        // pass for one that did.
        lastEventX = -1;
        event.type = sf::Event::MouseButtonPressed;
        event.mouseButton.x = 12;
        event.mouseButton.y = 34;
    }

    ImageButton button{nullptr};
    sf::Event event{};
};

TEST_F(ImageButtonCommands, EachHandlerRunsItsOwnCommandWithTheEvent)
{
    button.pressCallback = notePress;
    button.releaseCallback = noteRelease;

    button.mousePressed(event);
    EXPECT_EQ(pressCalls, 1);
    EXPECT_EQ(releaseCalls, 0);
    EXPECT_EQ(lastEventX, 12);

    event.type = sf::Event::MouseButtonReleased;
    event.mouseButton.x = 56;
    button.mouseReleased(event);
    EXPECT_EQ(pressCalls, 1);
    EXPECT_EQ(releaseCalls, 1);
    EXPECT_EQ(lastEventX, 56);
}

TEST_F(ImageButtonCommands, AHandlerWithoutItsCommandDoesNothing)
{
    button.releaseCallback = noteRelease;
    button.mousePressed(event);
    EXPECT_EQ(pressCalls + releaseCalls, 0);
    button.mouseReleased(event);
    EXPECT_EQ(releaseCalls, 1);

    // A fresh button is needed because the first already has a release command.
    ImageButton pressOnly(nullptr);
    pressOnly.pressCallback = notePress;
    pressOnly.mouseReleased(event);
    EXPECT_EQ(pressCalls, 0);
    pressOnly.mousePressed(event);
    EXPECT_EQ(pressCalls, 1);
}

}
