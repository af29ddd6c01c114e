/*
 * Checks a picture that keeps what a painter drew and puts it back on later frames instead of
 * painting again. Each draw gets a target, a key and a painter; the tests count how often the
 * painter ran and compare the resulting pixels. A new key, view, target or size, or a call of
 * markStale, has to bring a new painting. The tests need a display and are skipped without one.
 */
#include "ui/FieldPicture.hpp"

#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <functional>
#include <string>

namespace {

// Pictures of 640 × 360, the size of a small window.
class FieldPictureDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        if (!displayAvailable())
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(target.create(640, 360));
        ASSERT_TRUE(other.create(640, 360));
        keepGraphicsDriverLoaded();
    }

    /// Half-transparent shapes at fractional places and angles, over a pale ground, as the field's
    /// target lines and hazards are; `shift` moves them.
    FieldPicture::Painter painter(float shift = 0.0f)
    {
        // The shift is captured by value as the painter outlives this call; the fixture is
        // captured by pointer, so a painter must not outlive the test.
        return [this, shift](sf::RenderTarget& painted) {
            // Counted apart from the picture's own count, so that the two can be checked against
            // each other.
            ++calls;
            painted.clear(sf::Color(239, 255, 239));
            // Overlapping translucent lines make a pixel depend on each layer beneath it, so
            // painting twice or blending once too often would show.
            for (int i = 0; i < 40; ++i) {
                sf::RectangleShape line(sf::Vector2f(150.0f + i * 3.3f, 2.0f));
                line.setPosition(13.7f * i + shift, 7.1f * i + 3.3f);
                line.setRotation(11.3f * i);
                line.setFillColor(sf::Color(0, 0, 0, 63));
                painted.draw(line);
            }
            sf::CircleShape reach(100.0f, 30);
            reach.setFillColor(sf::Color(255, 223, 0, 16));
            reach.setOutlineColor(sf::Color(223, 223, 0));
            reach.setOutlineThickness(2.0f);
            reach.setPosition(321.4f + shift, 90.6f);
            painted.draw(reach);
        };
    }

    /// Something drawn over the picture in each frame, as the toolbar is.
    static void drawOver(sf::RenderTarget& painted)
    {
        sf::RectangleShape button(sf::Vector2f(70.0f, 70.0f));
        button.setPosition(500.0f, 40.0f);
        button.setFillColor(sf::Color(20, 40, 200, 200));
        painted.draw(button);
    }

    static sf::Image shown(sf::RenderTexture& texture)
    {
        // A render texture's content is complete only after display(); reading it earlier may miss
        // what was just drawn.
        texture.display();
        return texture.getTexture().copyToImage();
    }

    sf::RenderTexture target;
    sf::RenderTexture other;
    FieldPicture picture;
    int calls = 0;
};

TEST_F(FieldPictureDisplay, PutsBackEveryPixelThatThePaintingGaveTheTarget)
{
    // A view other than the target's own too, as a resized window keeps its first one.
    sf::View zoomed(sf::FloatRect(40.0f, 20.0f, 500.0f, 300.0f));
    zoomed.setViewport(sf::FloatRect(0.1f, 0.0f, 0.9f, 1.0f));
    for (const sf::View& view : {target.getDefaultView(), zoomed}) {
        target.setView(view);
        // Forces a real painting in each round, so that the image taken next is a true reference
        // for the one put back.
        picture.markStale();
        picture.draw(target, "field", painter());
        drawOver(target);
        const sf::Image painted = shown(target);
        // Taken after the painting: the second draw has to leave this number as it is.
        const std::size_t paintings = picture.paintings();

        // What was on the target before is gone, whatever its alpha.
        target.clear(sf::Color(255, 0, 0, 100));
        // The same key, view and target as before, so the kept picture must replace the red
        // completely instead of blending with it.
        picture.draw(target, "field", painter());
        drawOver(target);
        EXPECT_EQ(picture.paintings(), paintings) << "put back, not painted";
        const sf::Image put = shown(target);
        EXPECT_EQ(differingPixels(painted, put), 0);
        EXPECT_EQ(put.getPixel(5, 5), painted.getPixel(5, 5)) << "its alpha too";
        EXPECT_EQ(target.getView().getCenter(), view.getCenter()) << "the target keeps its view";
    }
}

TEST_F(FieldPictureDisplay, IsPaintedOnlyWhenStaleOrWhenWhatItShowsMayDiffer)
{
    sf::RenderTexture smaller;
    ASSERT_TRUE(smaller.create(320, 180));
    sf::View moved = target.getDefaultView();
    moved.move(10.0f, 0.0f);

    // `before` changes the state ahead of the draw, and `paintings` is the running total after it,
    // not the number for this turn.
    struct Turn {
        const char* what;
        std::function<void()> before;
        sf::RenderTarget* on;
        std::string key;
        std::size_t paintings;
    };
    // The turns build on one another and cannot be reordered. The second target is given the moved
    // view first, so that only the target itself differs from the turn before; a repeated line
    // keeps the total.
    const Turn turns[] = {
        {"the first", [] {}, &target, "a", 1},
        {"the same again", [] {}, &target, "a", 1},
        {"and again", [] {}, &target, "a", 1},
        {"another key", [] {}, &target, "b", 2},
        {"marked stale", [this] { picture.markStale(); }, &target, "b", 3},
        {"another view", [&] { target.setView(moved); }, &target, "b", 4},
        {"the same view", [] {}, &target, "b", 4},
        {"another target of the same size", [&] { other.setView(moved); }, &other, "b", 5},
        {"another size", [] {}, &smaller, "b", 6},
        {"that size again", [] {}, &smaller, "b", 6},
    };
    for (const Turn& turn : turns) {
        turn.before();
        picture.draw(*turn.on, turn.key, painter());
        EXPECT_EQ(picture.paintings(), turn.paintings) << turn.what;
        // Shows that the painter ran exactly as often as the picture claims.
        EXPECT_EQ(calls, int(turn.paintings)) << turn.what;
    }
}

TEST_F(FieldPictureDisplay, ShowsWhatWasLastPaintedUntilPaintedAnew)
{
    picture.draw(target, "a", painter(0.0f));
    const sf::Image first = shown(target);
    // The same key: what the painter would paint now is not asked for.
    picture.draw(target, "a", painter(25.0f));
    EXPECT_EQ(differingPixels(shown(target), first), 0);
    picture.markStale();
    picture.draw(target, "a", painter(25.0f));
    const sf::Image second = shown(target);
    // Painted straight onto the other target, without the picture between, as an independent
    // reference.
    painter(25.0f)(other);
    EXPECT_EQ(differingPixels(second, shown(other)), 0);
    // Makes sure that a shift of 25 is visible at all; without it the comparison after the second
    // draw would prove nothing.
    EXPECT_GT(differingPixels(second, first), 0);
}

}
