#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/SetUpWorldTest.hpp"
#include "ui/FadingHint.hpp"
#include "ui/FontLocator.hpp"
#include "ui/ImageButton.hpp"
#include "ui/PanelCanvas.hpp"
#include "ui/Panels.hpp"
#include "ui/PictureWindow.hpp"
#include "ui/StatusText.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Text.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const sf::Color ring(20, 70, 200);
const sf::Color bestLine(192, 57, 43);
const sf::Color pursuitLine(35, 137, 90);

bool sameImage(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize() &&
        std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(a.getSize().x) * a.getSize().y * 4) == 0;
}

/// The pixels where two frames differ that `allowed` does not excuse.
std::vector<sf::Vector2u> changedOutside(const sf::Image& a, const sf::Image& b,
                                         const std::function<bool(sf::Vector2f)>& allowed)
{
    std::vector<sf::Vector2u> changed;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y) && !allowed({x + 0.5f, y + 0.5f}))
                changed.emplace_back(x, y);
    return changed;
}

/// The share of the pixels of `area` in which two frames differ.
double changedShare(const sf::Image& a, const sf::Image& b, const sf::FloatRect& area)
{
    int changed = 0;
    int all = 0;
    for (int y = int(area.top); y < int(area.top + area.height); ++y)
        for (int x = int(area.left); x < int(area.left + area.width); ++x, ++all)
            changed += a.getPixel(unsigned(x), unsigned(y)) != b.getPixel(unsigned(x), unsigned(y));
    return all ? double(changed) / all : 0.0;
}

/// Keeps a frame for a person to look at when VIVARIUM_KEEP_SCREENSHOTS names a folder.
void keep(const sf::Image& image, const std::string& name)
{
    if (const char* folder = std::getenv("VIVARIUM_KEEP_SCREENSHOTS"))
        image.saveToFile(std::string(folder) + "/" + name + ".png");
}

// The program's set-up on the test's screen (the real toolbar, pictures and font), with a history
// of 30 generations whose best fitness climbs and whose pursuit efficiency climbs from below 0.
class PanelsDisplay : public SetUpWorldTest {
protected:
    void SetUp() override
    {
        SetUpWorldTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(world.fieldView().font());
        setUpSize = world.window->getSize();
        for (std::size_t i = 0; i < world.toolbar.size(); ++i)
            setUpPlaces.push_back(world.toolbar.button(i).sprite.getPosition());
        for (int g = 0; g < 30; ++g) {
            GenerationRecord record;
            record.generation = g;
            record.population = 20;
            record.bestFitness = 40.0 + 3.0 * g + (g % 3) * 10.0;
            record.averageFitness = 10.0 + g;
            record.pursuitEfficiency = -0.2 + 0.01 * g;
            record.simulatedSeconds = 6.0;
            world.learning.add(record);
        }
    }

    sf::Image frame()
    {
        world.drawFrame();
        world.drawFrame();
        return captureWindow(*world.window);
    }

    void release(sf::Keyboard::Key key) { world.handleEvent(keyEvent(sf::Event::KeyReleased, key)); }

    void click(sf::Vector2f at)
    {
        world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, int(at.x), int(at.y)));
        world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, int(at.x), int(at.y)));
    }

    /// The window resized as the program would open it at that size, the toolbar placed anew
    /// by its rules: the right column at the right edge, its lower buttons from the bottom.
    void resize(sf::Vector2u size)
    {
        world.window->create(sf::VideoMode(size.x, size.y), "PanelsDisplay", sf::Style::None);
        world.sim.setFieldSize(world.window->getSize());
        for (std::size_t i = 0; i < world.toolbar.size(); ++i) {
            const sf::Vector2f at = setUpPlaces[i];
            const float x = at.x > 0.0f ? float(size.x) - 70.0f : 0.0f;
            const float y = at.y > float(setUpSize.y) / 2.0f ? float(size.y) - (float(setUpSize.y) - at.y) : at.y;
            world.toolbar.button(i).sprite.setPosition(x, y);
        }
    }

    /// Where the status text stands at its longest: every flag on, the largest generation.
    sf::FloatRect longestStatusText()
    {
        StatusValues values;
        values.foodCount = 1000;
        values.bugCount = 1000;
        values.hazardCount = 1000;
        values.respawnFood = true;
        values.hideNonElite = true;
        values.generation = INT_MAX;
        values.speed = 16;
        values.mutationRate = 0.999;
        values.elitismRate = 0.99;
        sf::Text text(StatusText::compose(values), *world.fieldView().font(), StatusText::characterSize);
        text.setPosition(StatusText::position(world.window->getSize().y, StatusText::characterSize));
        return text.getGlobalBounds();
    }

    /// The screen's size at the set-up and where the set-up put each button.
    sf::Vector2u setUpSize;
    std::vector<sf::Vector2f> setUpPlaces;
};

TEST_F(PanelsDisplay, GShowsAndHidesTheLearningPanelAndHiddenTheFrameIsAsBefore)
{
    const sf::Image before = frame();
    release(sf::Keyboard::G);
    const sf::Image shown = frame();
    const sf::FloatRect area = Panels::learningPanelArea(world.fieldSize());
    EXPECT_GT(changedShare(before, shown, area), 0.9);
    EXPECT_TRUE(changedOutside(before, shown, [&](sf::Vector2f p) { return area.contains(p); }).empty());
    // The panel leads with the pursuit efficiency: its bold line stands above the fitness's.
    struct Line {
        sf::Color colour;
        int pixels = 0;
        double ySum = 0.0;
    };
    Line pursuit{pursuitLine};
    Line best{bestLine};
    for (unsigned y = unsigned(area.top); y < unsigned(area.top + area.height); ++y)
        for (unsigned x = unsigned(area.left); x < unsigned(area.left + area.width); ++x)
            for (Line* line : {&pursuit, &best})
                if (closeTo(shown.getPixel(x, y), line->colour, 20)) {
                    ++line->pixels;
                    line->ySum += y;
                }
    ASSERT_GT(pursuit.pixels, 200) << "the pursuit efficiency's bold line";
    ASSERT_GT(best.pixels, 200) << "the best fitness's bold line";
    EXPECT_LT(pursuit.ySum / pursuit.pixels + 40.0, best.ySum / best.pixels);

    release(sf::Keyboard::G);
    EXPECT_TRUE(sameImage(frame(), before));
}

/// The top of a panel, down to just above the learning panel's legend: where its title stands.
sf::Image titleStrip(const sf::Image& frame, const sf::FloatRect& area)
{
    constexpr int stripHeight = 26;
    sf::Image strip;
    strip.create(unsigned(area.width), stripHeight);
    strip.copy(frame, 0, 0, sf::IntRect(int(area.left), int(area.top), int(area.width), stripHeight));
    return strip;
}

TEST_F(PanelsDisplay, TheLearningPanelsTitleSaysWhereItsHistoryStarts)
{
    // The chart's picture stands under its window's title bar.
    const sf::FloatRect window = Panels::learningPanelArea(world.fieldSize());
    const float titleBar = PictureWindow::titleBarHeight();
    const sf::FloatRect area(window.left, window.top + titleBar, window.width, window.height - titleBar);
    // A panel's ground with only `title`, where the learning panel writes its title (10 pixels in).
    const auto panelTitled = [&](const std::string& title) {
        PanelCanvas canvas;
        canvas.startPanel(area, world.fieldView().font());
        canvas.text(title, {area.left + 10.0f, area.top + 6.0f}, PanelCanvas::titleSize, PanelCanvas::ink);
        canvas.bake();
        for (int i = 0; i < 2; ++i) {
            world.window->clear();
            canvas.draw(*world.window);
            world.window->display();
        }
        return titleStrip(captureWindow(*world.window), area);
    };
    const sf::Image sinceTheStart = panelTitled("Learning, since the start");
    const sf::Image sinceTheLoad = panelTitled("Learning, new history since loading generation 77");
    const sf::Image sinceTheRecoding = panelTitled("Learning, new history since recoding at generation 77");
    ASSERT_FALSE(sameImage(sinceTheStart, sinceTheLoad)) << "the strip does not hold the title";
    ASSERT_FALSE(sameImage(sinceTheLoad, sinceTheRecoding)) << "the strip does not hold the title's end";

    release(sf::Keyboard::G);
    const sf::Image started = titleStrip(frame(), area);
    keep(started, "learning-title-since-the-start");
    EXPECT_TRUE(sameImage(started, sinceTheStart));

    TempFolder folder;
    const std::string path = folder.dir() + "start.txt";
    std::ofstream(path) << fileHeader(77) << fileChromosomes(20);
    ASSERT_TRUE(world.loadPopulation(path)) << world.errorText();
    const sf::Image loaded = titleStrip(frame(), area);
    keep(loaded, "learning-title-after-a-load");
    EXPECT_TRUE(sameImage(loaded, sinceTheLoad));

    // A change of receptor coding starts a history too, and the title says why.
    Rules linear = world.sim.rules();
    linear.receptorCoding = LadybugBrain::ReceptorCoding::linear;
    // The notice that says so stands clear of the panel.
    world.changeRules(linear);
    const sf::Image recoded = titleStrip(frame(), area);
    keep(recoded, "learning-title-after-recoding");
    EXPECT_TRUE(sameImage(recoded, sinceTheRecoding));
}

TEST_F(PanelsDisplay, AClickOnALadybugOpensTheInspectorOnItAndButtonsKeepTheirClicks)
{
    const sf::Vector2f centre(900.0f, 500.0f);
    const SmartBug& bug = world.addBugAt(centre.x, centre.y);
    // The more-ladybugs button, with a ladybug under it, adds two and leaves the inspector open.
    const sf::Vector2f onButton = world.toolbar.button(9).sprite.getPosition() + sf::Vector2f(35, 35);
    world.addBugAt(onButton.x, onButton.y);

    click(centre);
    ASSERT_EQ(world.panels().inspected(), bug.id);
    const std::size_t count = world.sim.ladybugCount();
    click(onButton);
    ASSERT_EQ(world.sim.ladybugCount(), count + 2);
    EXPECT_EQ(world.panels().inspected(), bug.id);
    click(centre);
    EXPECT_FALSE(world.panels().inspected());
    // The newcomers stand anywhere: they go again, the last two of the population, so that they
    // cannot stand in the ring's way.
    world.onLessBugs();
    ASSERT_EQ(world.sim.ladybugCount(), count);

    const sf::Image before = frame();
    click(centre + sf::Vector2f(4.0f, -3.0f));
    ASSERT_EQ(world.panels().inspected(), bug.id);
    const sf::Image shown = frame();
    const sf::FloatRect area = Panels::inspectorArea(world.fieldSize());
    EXPECT_GT(changedShare(before, shown, area), 0.9);
    // The ring, 3 px wide, 21 to 24 px from the ladybug's centre.
    for (const sf::Vector2f direction : {sf::Vector2f(1, 0), sf::Vector2f(-1, 0), sf::Vector2f(0, 1),
                                         sf::Vector2f(0, -1)}) {
        const sf::Vector2f at = centre + direction * 22.5f;
        EXPECT_TRUE(closeTo(shown.getPixel(unsigned(at.x), unsigned(at.y)), ring, 30)) << at.x << ", " << at.y;
    }
    EXPECT_TRUE(changedOutside(before, shown, [&](sf::Vector2f p) {
                    const sf::Vector2f d = p - centre;
                    return area.contains(p) || d.x * d.x + d.y * d.y < 26.0f * 26.0f;
                }).empty());

    click(centre);
    EXPECT_FALSE(world.panels().inspected());
    EXPECT_TRUE(sameImage(frame(), before));
}

TEST_F(PanelsDisplay, NeitherPanelCoversTheToolbarOrTheStatusText)
{
    SmartBug& bug = world.addBugAt(0.0f, 0.0f);
    // Another off the field keeps the count even.
    world.addBugAt(-500.0f, -500.0f);
    for (const sf::Vector2u size : {sf::Vector2u(1024, 768), sf::Vector2u(1280, 800), sf::Vector2u(1366, 768),
                                    sf::Vector2u(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        resize(size);
        ASSERT_EQ(world.fieldSize(), size);
        const sf::FloatRect panels[] = {Panels::learningPanelArea(size), Panels::inspectorArea(size)};
        const sf::FloatRect window(0.0f, 0.0f, float(size.x), float(size.y));
        const sf::FloatRect text = longestStatusText();
        for (const sf::FloatRect& panel : panels) {
            sf::FloatRect inside;
            ASSERT_TRUE(window.intersects(panel, inside) && inside == panel);
            EXPECT_FALSE(panel.intersects(text));
            for (std::size_t i = 0; i < world.toolbar.size(); ++i)
                EXPECT_FALSE(panel.intersects(world.toolbar.button(i).sprite.getGlobalBounds())) << "button " << i;
        }
        EXPECT_FALSE(panels[0].intersects(panels[1]));

        // The frames: what showing both changes lies inside the panels or on the ring.
        world.sim.setRespawnFood(true);
        world.hideNonElite = true;
        const sf::Vector2f centre(float(size.x) / 2.0f, float(size.y) / 2.0f);
        bug.position = centre;
        const sf::Image hidden = frame();
        world.panels().toggleLearning();
        click(centre);
        ASSERT_EQ(world.panels().inspected(), bug.id);
        const sf::Image shown = frame();
        keep(shown, "panels-" + std::to_string(size.x) + "x" + std::to_string(size.y));
        EXPECT_TRUE(changedOutside(hidden, shown, [&](sf::Vector2f p) {
                        const sf::Vector2f d = p - centre;
                        return panels[0].contains(p) || panels[1].contains(p) || d.x * d.x + d.y * d.y < 26.0f * 26.0f;
                    }).empty());
        for (const sf::FloatRect& panel : panels)
            EXPECT_GT(changedShare(hidden, shown, panel), 0.9);
        world.panels().toggleLearning();
        click(centre);
    }
}

TEST_F(PanelsDisplay, TheFirstStartHintStandsBetweenTheToolbarsAboveTheStatusText)
{
    const sf::Font* font = world.fieldView().font();
    ASSERT_NE(font, nullptr);
    for (const sf::Vector2u size : {sf::Vector2u(1024, 768), sf::Vector2u(1280, 800), sf::Vector2u(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        resize(size);
        const sf::FloatRect hint = FadingHint::area(size, *font);
        // Between the toolbar's columns, 70 px wide each, and clear of the status text.
        EXPECT_GE(hint.left, 70.0f);
        EXPECT_LE(hint.left + hint.width, float(size.x) - 70.0f);
        EXPECT_FALSE(hint.intersects(longestStatusText()));
        for (std::size_t i = 0; i < world.toolbar.size(); ++i)
            EXPECT_FALSE(hint.intersects(world.toolbar.button(i).sprite.getGlobalBounds())) << "button " << i;
        // Where the end-to-end test looks for it: from 240 to 100 px above the bottom.
        EXPECT_GE(hint.top, float(size.y) - 240.0f);
        EXPECT_LE(hint.top + hint.height, float(size.y) - 100.0f);
    }
}

/// A seeded world of 20 ladybugs, 6 food items and 2 hazards in a 1024 × 768 window, stepped
/// through 3 generations at the lab's time step with a frame after every step: with the panel
/// shown and a ladybug inspected, or with neither.
std::string runDrawingEveryStep(bool panelsShown)
{
    TestWorld world(424242);
    world.window.emplace(sf::VideoMode(1024, 768), "PanelsDisplay", sf::Style::None);
    world.sim.setFieldSize(world.window->getSize());
    keepGraphicsDriverLoaded();
    const auto picture = [&](const char* name) {
        return world.textures.get(world.textures.load(VIVARIUM_SOURCE_DIR "/Images/" + std::string(name)));
    };
    world.fieldView().setPictures({picture("food.png"), picture("ladybug.png"), picture("hazard.png")});
    EXPECT_TRUE(world.fieldView().loadFont(VIVARIUM_BINARY_DIR "/").ok());
    world.populate(6, 10);
    world.sim.addHazard();
    world.sim.addHazard();
    if (panelsShown) {
        world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::G));
        const sf::Vector2f at = world.sim.bug(bugIdsOf(world.sim)[6]).position;
        world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, int(std::lround(at.x)), int(std::lround(at.y))));
        EXPECT_EQ(world.panels().inspected(), bugIdsOf(world.sim)[6]);
    }
    for (int steps = 0; world.sim.generation() < 3 && steps < 100000; ++steps) {
        world.stepBy(1.0f / 60.0f);
        world.drawFrame();
    }
    EXPECT_EQ(world.learning.records().size(), 3u);
    EXPECT_EQ(world.panels().learningShown(), panelsShown);
    EXPECT_EQ(world.panels().inspected().has_value(), panelsShown);
    return simulationState(world.sim);
}

TEST(PanelsRunDisplay, ShowingBothPanelsChangesNothingOfTheSimulation)
{
    if (!displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const std::string hidden = runDrawingEveryStep(false);
    const std::string shown = runDrawingEveryStep(true);
    EXPECT_EQ(shown, hidden);
}

} // namespace
