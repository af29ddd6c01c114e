#include "app/World.hpp"

#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"
#include "ui/FieldView.hpp"
#include "ui/ImageButton.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

const sf::Color background(239, 255, 239);
const sf::Color reachOutline(223, 223, 0);
const sf::Color buttonColour(20, 40, 200);

std::string describe(sf::Color c)
{
    std::ostringstream text;
    text << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return text.str();
}

// A 800 × 600 window on the field: a hazard at the top right, a ladybug heading right for food
// across a button, and the status text at the bottom left.
class FrameDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        if (!displayAvailable())
            GTEST_SKIP() << "needs an X display";
        world.window.emplace(sf::VideoMode(800, 600), "FrameDisplay", sf::Style::None);
        world.sim.setFieldSize(world.window->getSize());
        ASSERT_EQ(world.fieldSize(), sf::Vector2u(800, 600));
        keepGraphicsDriverLoaded();

        world.fieldView().setPictures({picture("food.png"), picture("ladybug.png"), picture("hazard.png")});
        ASSERT_TRUE(world.fieldView().loadFont(VIVARIUM_BINARY_DIR "/").ok());

        world.addHazardAt(560.0f, 200.0f);
        Food& food = world.addFoodAt(700.0f, 420.0f);
        bug = &world.addBugAt(300.0f, 420.0f);
        bug->target = &food;

        sf::Image buttonPicture;
        buttonPicture.create(70, 70, buttonColour);
        buttonTexture.emplace();
        buttonTexture->loadFromImage(buttonPicture);
        auto button = std::make_unique<ImageButton>(&*buttonTexture);
        button->sprite.setPosition(465.0f, 385.0f);
        world.toolbar.add(std::move(button));
    }


    const sf::Texture* picture(const std::string& name)
    {
        const std::uint32_t id = world.textures.load(VIVARIUM_SOURCE_DIR "/Images/" + name);
        EXPECT_NE(world.textures.get(id)->getSize(), sf::Vector2u()) << name;
        return world.textures.get(id);
    }

    sf::Image frame(bool paused)
    {
        world.paused = paused;
        world.drawFrame();
        world.drawFrame();
        return captureWindow(*world.window);
    }

    // The darkest pixel (by its green) of the status text's area, and how many are dark.
    static std::pair<sf::Color, int> textInk(const sf::Image& image)
    {
        sf::Color darkest = sf::Color::White;
        int dark = 0;
        for (unsigned y = 467; y < 600; ++y)
            for (unsigned x = 0; x < 300; ++x) {
                const sf::Color c = image.getPixel(x, y);
                darkest = c.g < darkest.g ? c : darkest;
                dark += c.g < 150;
            }
        return {darkest, dark};
    }

    TestWorld world;
    SmartBug* bug = nullptr;
    // Made only once a display is known to be there.
    std::optional<sf::Texture> buttonTexture;
};

TEST_F(FrameDisplay, TheFieldIsPaleGreenWhereNothingStands)
{
    for (const bool paused : {false, true}) {
        const sf::Image image = frame(paused);
        for (const sf::Vector2u& point : {sf::Vector2u(400, 50), sf::Vector2u(799, 0), sf::Vector2u(200, 300),
                                          sf::Vector2u(799, 599)})
            EXPECT_EQ(image.getPixel(point.x, point.y), background)
                << point.x << ", " << point.y << ": " << describe(image.getPixel(point.x, point.y));
    }
}

TEST_F(FrameDisplay, AHazardShowsItsReachAsAFaintCircleWithAYellowRim)
{
    const sf::Image image = frame(false);
    // Along each axis from the centre, the rim lies within a few pixels of radius 100.
    const int directions[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : directions) {
        bool rim = false;
        for (int r = 95; r <= 106 && !rim; ++r)
            rim = closeTo(image.getPixel(unsigned(560 + d[0] * r), unsigned(200 + d[1] * r)), reachOutline, 12);
        EXPECT_TRUE(rim) << "direction " << d[0] << ", " << d[1];
        EXPECT_EQ(image.getPixel(unsigned(560 + d[0] * 110), unsigned(200 + d[1] * 110)), background);
    }

    const sf::Color fill = image.getPixel(610, 250);
    EXPECT_NE(fill, background);
    EXPECT_TRUE(closeTo(fill, blend(sf::Color(255, 223, 0, 16), background), 3)) << describe(fill);
}

TEST_F(FrameDisplay, TargetLinesShowOnlyWhilePaused)
{
    const sf::Color line = blend(sf::Color(0, 0, 0, 63), background);
    const sf::Image running = frame(false);
    const sf::Image paused = frame(true);
    for (const unsigned x : {340u, 400u, 620u, 660u}) {
        for (const unsigned y : {420u, 421u}) {
            EXPECT_EQ(running.getPixel(x, y), background) << x << ", " << y;
            EXPECT_TRUE(closeTo(paused.getPixel(x, y), line, 4)) << x << ", " << y << ": "
                                                                 << describe(paused.getPixel(x, y));
        }
        // Two pixels thick, below the line from the ladybug's centre.
        EXPECT_EQ(paused.getPixel(x, 419), background) << x;
        EXPECT_EQ(paused.getPixel(x, 422), background) << x;
    }
}

TEST_F(FrameDisplay, OnlyALadybugWithEnergyThatIsShownGetsALine)
{
    // Food straight below a second ladybug: its line runs down, one pixel column each side of x 150.
    Food& below = world.addFoodAt(150.0f, 300.0f);
    SmartBug& other = world.addBugAt(150.0f, 100.0f);
    other.target = &below;
    struct Case {
        double energy;
        bool visible;
        bool line;
    };
    for (const Case c : {Case{0.0, true, false}, Case{-5.0, true, false}, Case{50.0, false, false},
                         Case{50.0, true, true}}) {
        other.energy = c.energy;
        other.visible = c.visible;
        const sf::Image image = frame(true);
        const sf::Color shown = image.getPixel(149, 200);
        EXPECT_EQ(shown != background, c.line) << "energy " << c.energy << ", visible " << c.visible << ": "
                                               << describe(shown);
        EXPECT_EQ(image.getPixel(153, 200), background);
    }
}

TEST_F(FrameDisplay, ButtonsCoverTheLinesThatCrossThem)
{
    const sf::Image paused = frame(true);
    for (const unsigned x : {466u, 500u, 534u})
        for (const unsigned y : {420u, 421u})
            EXPECT_EQ(paused.getPixel(x, y), buttonColour) << x << ", " << y << ": " << describe(paused.getPixel(x, y));
    EXPECT_NE(paused.getPixel(460, 420), background);
    EXPECT_NE(paused.getPixel(540, 420), background);
}

TEST_F(FrameDisplay, AZoomedFieldShowsBiggerWhileTheButtonsAndTheTextStayAndHomeBringsItBack)
{
    const auto ladybugRed = [](const sf::Image& image) {
        int red = 0;
        for (unsigned y = 0; y < 600; ++y)
            for (unsigned x = 0; x < 800; ++x) {
                const sf::Color c = image.getPixel(x, y);
                red += c.r > 150 && c.g < 90 && c.b < 90;
            }
        return red;
    };
    // Ladybugs come in pairs; the partner is not drawn, so the red counted is the one ladybug's.
    world.addBugAt(700.0f, 100.0f).visible = false;
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        const sf::Image whole = frame(paused);
        world.handleEvent(wheelAt(300, 420, 4.0f));
        ASSERT_TRUE(world.camera().zoomed());
        const sf::Image zoomed = frame(paused);

        // The ladybug under the pointer is drawn about zoom² times as large, around the pointer.
        const float zoom = world.camera().zoom();
        EXPECT_GT(ladybugRed(zoomed), static_cast<int>(0.7f * zoom * zoom * static_cast<float>(ladybugRed(whole))));
        EXPECT_GT(ladybugRed(whole), 50);
        EXPECT_NE(zoomed.getPixel(300 + 14, 420), background);
        // The button and the status text stand where they stood, every pixel of them.
        for (unsigned y = 385; y < 455; ++y)
            for (unsigned x = 465; x < 535; ++x)
                ASSERT_EQ(zoomed.getPixel(x, y), whole.getPixel(x, y)) << x << ", " << y;
        for (unsigned y = 480; y < 600; ++y)
            for (unsigned x = 0; x < 300; ++x)
                ASSERT_EQ(zoomed.getPixel(x, y), whole.getPixel(x, y)) << x << ", " << y;
        EXPECT_GT(textInk(zoomed).second, 300);

        world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Home));
        EXPECT_EQ(differingPixels(frame(paused), whole), 0);
    }
}

TEST_F(FrameDisplay, TheStatusTextStandsAtTheBottomLeftOpaqueOnlyWhilePaused)
{
    const sf::Image running = frame(false);
    const sf::Image paused = frame(true);
    for (const sf::Image* image : {&running, &paused}) {
        for (unsigned y = 440; y < 467; ++y)
            for (unsigned x = 0; x < 300; ++x)
                ASSERT_EQ(image->getPixel(x, y), background) << "above the text at " << x << ", " << y;
        EXPECT_GT(textInk(*image).second, 300);
    }

    // Black at alpha 191 over the field leaves a quarter of the pale green; opaque black none.
    const sf::Color darkestRunning = textInk(running).first;
    const sf::Color darkestPaused = textInk(paused).first;
    EXPECT_TRUE(closeTo(darkestRunning, blend(sf::Color(0, 0, 0, 191), background), 4)) << describe(darkestRunning);
    EXPECT_TRUE(closeTo(darkestPaused, sf::Color::Black, 4)) << describe(darkestPaused);
}

}

namespace {

struct FieldCase {
    const char* what;
    std::uint32_t seed;
    int food;
    int ladybugPairs;
    int hazards;
    int steps;
    bool elite;
    bool paused;
    /// Food, ladybugs and a hazard added by the toolbar after the start, so that the ids of the
    /// three kinds interleave.
    bool addedLater;
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c)
{
    return out << c.what;
}

// Each visible actor in ascending id order as a sprite drawn by itself, as each actor was drawn
// when it kept its own sprite: its kind's picture with its origin at the centre in whole pixels,
// placed and turned as the actor is, a faint ladybug at alpha 51, a hazard over its reach.
void drawEachActorInTurn(const World& world, sf::RenderTarget& target)
{
    const ActorPainter::Pictures& pictures = world.fieldView().actorPainter().pictures;
    for (const auto& [id, actor] : world.sim.actors().entries) {
        if (!actor->visible)
            continue;
        const auto* bug = dynamic_cast<const SmartBug*>(actor.get());
        const bool hazard = dynamic_cast<const Hazard*>(actor.get()) != nullptr;
        const sf::Texture* shown = bug ? pictures.ladybug : hazard ? pictures.hazard : pictures.food;
        sf::Sprite sprite(*shown);
        sprite.setOrigin(static_cast<float>(shown->getSize().x / 2), static_cast<float>(shown->getSize().y / 2));
        sprite.setPosition(actor->position);
        sprite.setRotation(actor->rotation());
        if (bug && bug->faint)
            sprite.setColor(sf::Color(255, 255, 255, 51));
        if (hazard) {
            sf::CircleShape reach(100.0f, 30);
            reach.setFillColor(sf::Color(255, 223, 0, 16));
            reach.setOutlineColor(reachOutline);
            reach.setOutlineThickness(2.0f);
            reach.setOrigin(100.0f, 100.0f);
            reach.setPosition(actor->position);
            target.draw(reach);
        }
        target.draw(sprite);
    }
}

// A seeded 1920 × 1080 world with the program's pictures, drawn into an off-screen target each
// actor in turn and the way it is drawn now.
class FieldBatchDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        if (!displayAvailable())
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(target.create(1920, 1080));
        keepGraphicsDriverLoaded();
    }


    const sf::Texture* picture(World& world, const std::string& name)
    {
        const sf::Texture* texture = world.textures.get(world.textures.load(VIVARIUM_SOURCE_DIR "/Images/" + name));
        EXPECT_NE(texture->getSize(), sf::Vector2u()) << name;
        return texture;
    }

    void populate(World& world, const FieldCase& c)
    {
        world.fieldView().setPictures({picture(world, "food.png"), picture(world, "ladybug.png"), picture(world, "hazard.png")});
        world.populate(c.food, c.ladybugPairs);
        for (int i = 0; i < c.hazards; ++i)
            world.sim.addHazard();
    }

    sf::Image render(World& world, bool batched)
    {
        target.clear(background);
        if (batched)
            world.fieldView().drawField(target, world.sim);
        else
            drawEachActorInTurn(world, target);
        if (world.paused)
            FieldView::drawTargetLines(target, world.sim);
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
};

class SeededFieldBatchDisplay : public FieldBatchDisplay, public testing::WithParamInterface<FieldCase> {};

TEST_P(SeededFieldBatchDisplay, DrawsTheSamePixelsAsEachActorDrawnInTurn)
{
    const FieldCase& c = GetParam();
    TestWorld world(c.seed);
    populate(world, c);
    for (int s = 0; s < c.steps; ++s) {
        if (c.addedLater && s % 20 == 0) {
            world.onMoreFood();
            world.onMoreBugs();
            if (s % 40 == 0)
                world.onMoreHazards();
        }
        world.stepBy(1.0f / 30.0f);
    }
    if (c.elite)
        world.onEliteOnly();
    world.paused = c.paused;

    const sf::Image before = render(world, false);
    const sf::Image now = render(world, true);
    EXPECT_EQ(differingPixels(before, now), 0);
    // The field was drawn at all.
    const sf::Vector2f last = world.sim.bug(bugIdsOf(world.sim).back()).position;
    EXPECT_NE(now.getPixel(static_cast<unsigned>(last.x), static_cast<unsigned>(last.y)), background);
}

INSTANTIATE_TEST_SUITE_P(Worlds, SeededFieldBatchDisplay,
    testing::Values(FieldCase{"food and ladybugs", 1, 5, 10, 0, 120, false, false, false},
        FieldCase{"crowded, with hazards", 2, 30, 200, 6, 60, false, false, false},
        FieldCase{"elite view", 3, 5, 30, 2, 200, true, false, false},
        FieldCase{"paused with target lines", 4, 8, 20, 3, 90, true, true, false},
        FieldCase{"ids of the kinds interleaved", 5, 6, 15, 1, 160, true, true, true}));

TEST_F(FieldBatchDisplay, AZoomedViewLeavesOutOnlyWhatCannotShow)
{
    TestWorld world(2);
    populate(world, FieldCase{"", 2, 30, 200, 6, 0, false, true, false});
    for (int s = 0; s < 60; ++s)
        world.stepBy(1.0f / 30.0f);
    world.paused = true;
    // Views of a quarter and of a tenth of the field: at corners and an edge, and on a ladybug and
    // on a hazard, which show something for sure.
    const sf::Vector2f ladybug = world.sim.bug(bugIdsOf(world.sim).front()).position;
    sf::Vector2f hazard;
    world.sim.forEachHazard([&hazard](const Hazard& h) { hazard = h.position; });
    struct ViewCase {
        sf::View view;
        bool surelyShows;
    };
    for (const ViewCase& c : {ViewCase{sf::View({240.0f, 135.0f}, {480.0f, 270.0f}), false},
                              ViewCase{sf::View({1824.0f, 1026.0f}, {192.0f, 108.0f}), false},
                              ViewCase{sf::View({700.0f, 54.0f}, {192.0f, 108.0f}), false},
                              ViewCase{sf::View(ladybug, {192.0f, 108.0f}), true},
                              ViewCase{sf::View(hazard + sf::Vector2f(90.0f, 0.0f), {480.0f, 270.0f}), true}}) {
        SCOPED_TRACE(testing::Message() << c.view.getCenter().x << ", " << c.view.getCenter().y);
        target.setView(c.view);
        const sf::Image each = render(world, false);
        const sf::Image culled = render(world, true);
        EXPECT_EQ(differingPixels(each, culled), 0);
        if (c.surelyShows) {
            sf::Image blank;
            blank.create(1920, 1080, background);
            EXPECT_GT(differingPixels(each, blank), 1000);
        }
    }
}

struct CrowdCase {
    const char* what;
    int ladybugPairs;
    /// The part of the 1920 × 1080 field drawn: the whole or a quarter of it.
    bool zoomed;
    bool marks;
};

std::ostream& operator<<(std::ostream& out, const CrowdCase& c)
{
    return out << c.what;
}

class CrowdMarksDisplay : public FieldBatchDisplay, public testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdMarksDisplay, ACrowdInViewIsDrawnAsMarksInOneCall)
{
    const CrowdCase& c = GetParam();
    TestWorld world(7);
    populate(world, FieldCase{"", 7, 5, c.ladybugPairs, 0, 0, false, false, false});
    if (c.zoomed)
        target.setView(sf::View({960.0f, 540.0f}, {960.0f, 540.0f}));
    const sf::Image drawn = render(world, true);
    EXPECT_EQ(world.fieldView().markDrawCalls(), c.marks ? 1u : 0u);
    // Food, and ladybugs unless they are marks, one call each.
    EXPECT_EQ(world.fieldView().fieldDrawCalls(), c.marks ? 1u : 2u);
    if (!c.marks) {
        EXPECT_EQ(differingPixels(drawn, render(world, false)), 0);
    }
    // A mark is the ladybug's red, where the ladybug stands.
    int red = 0;
    world.sim.forEachBug([&](const SmartBug& bug) {
        const sf::Vector2i pixel = target.mapCoordsToPixel(bug.position);
        if (pixel.x >= 0 && pixel.y >= 0 && pixel.x < 1920 && pixel.y < 1080) {
            const sf::Color shown = drawn.getPixel(static_cast<unsigned>(pixel.x), static_cast<unsigned>(pixel.y));
            red += c.marks ? shown == CrowdMarks::red : shown != background;
        }
    });
    EXPECT_GT(red, 100);
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdMarksDisplay,
    testing::Values(CrowdCase{"1998 ladybugs: pictures", 999, false, false},
        CrowdCase{"2000 ladybugs: marks", 1000, false, true},
        CrowdCase{"3000 ladybugs, a quarter of them in view: pictures", 1500, true, false},
        CrowdCase{"10000 ladybugs, a quarter of them in view: marks", 5000, true, true}));

TEST_F(FieldBatchDisplay, DrawsTheFoodAndTheLadybugsInOneCallEach)
{
    TestWorld world(6);
    populate(world, FieldCase{"", 6, 40, 500, 0, 0, false, false, false});
    render(world, true);
    EXPECT_EQ(world.fieldView().fieldDrawCalls(), 2u);
}

}
