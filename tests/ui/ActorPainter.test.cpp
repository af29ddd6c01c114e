/*
 * Checks how actors become sprites and pixels. One test asks the painter for the sprite of a
 * single actor of each sort and compares its texture, origin, place, angle, scale and colour. The
 * other renders a small world off screen and reads pixels back, first with actors shown, then
 * hidden, then with a hazard whose picture is missing. Both rely on SetUp having handed the loaded
 * pictures to the painter.
 */
#include "ui/ActorPainter.hpp"

#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/SmartBug.hpp"
#include "support/PicturesDisplay.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The painter with the program's pictures, and a simulation to take actors from.
class ActorPainterDisplay : public PicturesDisplay {
protected:
    void SetUp() override
    {
        PicturesDisplay::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so without this
        // check the line below would use pictures that were never loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The base fixture holds its pictures in another order than the painter does, hence the
        // swapped first two.
        painter.pictures = {pictures[1], pictures[0], pictures[2]};
    }

    sf::Image drawn(const ActorRegistry& actors)
    {
        return render([&] { painter.draw(actors, target, batch); });
    }

    ActorPainter painter;
    SpriteBatch batch;
    TestSimulation world;
};

struct SpriteCase {
    const char* what;
    // A factory and not a finished actor, because the brain and the random source a ladybug needs
    // exist only inside the test.
    std::function<std::unique_ptr<Actor>(LadybugBrain&, Random&)> make;
    /// Which of the painter's pictures it shows: 0 food, 1 ladybug, 2 hazard, -1 none.
    int picture;
    // Expects white at alpha 51, a fifth of 255, in place of opaque white.
    bool faint;
};

const SpriteCase spriteCases[] = {
    {"food", [](LadybugBrain&, Random&) { return std::make_unique<Food>(); }, 0, false},
    {"ladybug", [](LadybugBrain& shared, Random& random) { return std::make_unique<SmartBug>(shared, random); }, 1, false},
    {"faint ladybug",
     [](LadybugBrain& shared, Random& random) {
         auto bug = std::make_unique<SmartBug>(shared, random);
         bug->faint = true;
         return bug;
     },
     1, true},
    {"hazard", [](LadybugBrain&, Random&) { return std::make_unique<Hazard>(2.0); }, 2, false},
    {"actor of no kind", [](LadybugBrain&, Random&) { return std::make_unique<Actor>(); }, -1, false},
};

} // namespace

TEST_F(ActorPainterDisplay, EachKindShowsItsPictureCentredPlacedTurnedAndColoured)
{
    // Hides the fixture's member of the same name: here the order is the one that
    // SpriteCase::picture counts in.
    const sf::Texture* pictures[] = {painter.pictures.food, painter.pictures.ladybug, painter.pictures.hazard};
    LadybugBrain shared;
    Random random(1);
    for (const SpriteCase& c : spriteCases) {
        std::unique_ptr<Actor> actor = c.make(shared, random);
        actor->position = {123.5f, 77.25f};
        // Rotation and heading differ so that a mix-up shows. SFML keeps angles from 0 up to 360,
        // so -30 reads back as 330.
        actor->setRotation(-30.0f);
        actor->heading = 10.0f;
        const sf::Sprite sprite = painter.spriteOf(*actor);

        // The -1 must not reach the array. No texture means size 0 by 0 and so an origin of (0,
        // 0).
        const sf::Texture* expected = c.picture < 0 ? nullptr : pictures[c.picture];
        EXPECT_EQ(sprite.getTexture(), expected) << c.what;
        const sf::Vector2u size = expected ? expected->getSize() : sf::Vector2u();
        // Halved in whole pixels: an odd picture is not centred to the half pixel.
        EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(float(size.x / 2), float(size.y / 2))) << c.what;
        EXPECT_EQ(sprite.getPosition(), sf::Vector2f(123.5f, 77.25f)) << c.what;
        EXPECT_EQ(sprite.getRotation(), 330.0f) << c.what << ": the rotation, not the heading";
        EXPECT_EQ(sprite.getScale(), sf::Vector2f(1.0f, 1.0f)) << c.what;
        EXPECT_EQ(sprite.getColor(), c.faint ? sf::Color(255, 255, 255, 51) : sf::Color::White) << c.what;
    }
}

TEST_F(ActorPainterDisplay, HiddenActorsAreNotDrawnAndAHazardWithoutPictureStillShowsItsReach)
{
    Food& food = world.addFoodAt(60.0f, 60.0f);
    SmartBug& bug = world.addBugAt(200.0f, 60.0f);
    // Proves that both actors leave pixels while visible; otherwise the check on hidden ones could
    // pass for nothing.
    const sf::Image shown = drawn(world.actors());
    EXPECT_NE(shown.getPixel(60, 60), background);
    EXPECT_NE(shown.getPixel(200, 60), background);

    food.visible = false;
    bug.visible = false;
    EXPECT_EQ(differingPixels(drawn(world.actors()), [&] {
                  sf::Image empty;
                  empty.create(400, 300, background);
                  return empty;
              }()),
              0);

    // Food and ladybug stay hidden from above, so only the hazard can leave pixels now.
    painter.pictures.hazard = nullptr;
    world.addHazardAt(200.0f, 150.0f);
    const sf::Image reachOnly = drawn(world.actors());
    // The reach's faint fill where the picture would have stood, its rim 100 px out.
    EXPECT_TRUE(closeTo(reachOnly.getPixel(200, 150), blend(sf::Color(255, 223, 0, 16), background), 3));
    // The fill is so faint that the tolerance above might accept bare background; this demands a
    // real change.
    EXPECT_NE(reachOnly.getPixel(200, 150), background);
    bool rim = false;
    // The rim belongs near x = 200 + 100 = 300. One matching column among the twelve is enough,
    // since its exact place depends on outline and rasterising.
    for (unsigned x = 295; x <= 306 && !rim; ++x)
        rim = closeTo(reachOnly.getPixel(x, 150), sf::Color(223, 223, 0), 12);
    EXPECT_TRUE(rim);
}
