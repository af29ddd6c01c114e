#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/SetUpWorldTest.hpp"
#include "ui/ImageButton.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

void send(World& world, const std::vector<sf::Event>& events)
{
    for (const sf::Event& event : events)
        world.handleEvent(event);
}

/// A left click at a point of the window.
void clickAt(World& world, sf::Vector2f at)
{
    send(world, {mouseEvent(sf::Event::MouseButtonPressed, int(at.x), int(at.y)),
                 mouseEvent(sf::Event::MouseButtonReleased, int(at.x), int(at.y))});
}

/// The toolbar's buttons, in its click order.
enum ToolbarButton : std::size_t {
    exitButton,
    helpButton,
    saveButton,
    loadButton,
    playPauseButton,
    lessFoodButton,
    moreFoodButton,
    respawnButton,
    lessBugsButton,
    moreBugsButton,
    eliteButton,
    lessHazardsButton,
    moreHazardsButton,
};

/// A left click on the middle of a toolbar button.
void clickButton(World& world, ToolbarButton button)
{
    const sf::FloatRect area = world.toolbar.button(button).sprite.getGlobalBounds();
    clickAt(world, {area.left + area.width / 2.0f, area.top + area.height / 2.0f});
}

sf::Event bare(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

// The program's set-up on the test's screen with 8 food items, 30 ladybugs and a hazard, stepped
// until the ladybugs head for their food, its files in a folder of its own and its save and load
// asked in the window's box. Frames go to off-screen pictures of the window's size.
class PausedFrameDisplay : public SetUpWorldTest {
protected:
    PausedFrameDisplay()
        : SetUpWorldTest(crowdAskingInTheWindow())
    {
    }

    static ProgramStart crowdAskingInTheWindow()
    {
        ProgramStart start = seededStart();
        start.options.food = 8;
        start.options.ladybugs = 30;
        start.dialoguesInWindow = true;
        return start;
    }

    void SetUp() override
    {
        SetUpWorldTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(world.fieldView().font());
        world.onMoreHazards();
        for (int s = 0; s < 20; ++s)
            world.stepBy(1.0f / 30.0f);
        world.appDir = folder.dir();
        // The picture kept for a field of any crowd (`KeptFromItsLadybugs` tests the bound).
        world.fieldView().setPausedPictureLadybugs(0);
    }

    /// One frame drawn as the program draws it (the paused picture kept), into `picture`.
    sf::Image frame() { return render(kept, true); }

    /// The same frame drawn with the field drawn anew, as before the picture was kept.
    sf::Image frameWithoutPicture() { return render(direct, false); }

    sf::Image render(sf::RenderTexture& picture, bool keep)
    {
        const sf::Vector2u size = world.fieldSize();
        if (picture.getSize() != size) {
            EXPECT_TRUE(picture.create(size.x, size.y));
        }
        world.fieldView().keepPausedPicture(keep);
        world.drawTo(picture);
        world.fieldView().keepPausedPicture(true);
        picture.display();
        return picture.getTexture().copyToImage();
    }

    void pause()
    {
        clickButton(world, playPauseButton);
        ASSERT_TRUE(world.paused);
    }

    std::size_t paintings() const { return world.fieldView().paintings(); }

    /// How many of the window's pixels differ between frames drawn on it without the picture and
    /// with it (painted, then put back twice: both of the window's buffers hold a frame put back).
    long pixelsTheWindowsPictureChanges()
    {
        world.fieldView().keepPausedPicture(false);
        world.drawFrame();
        world.drawFrame();
        const sf::Image without = captureWindow(*world.window);
        world.fieldView().keepPausedPicture(true);
        world.drawFrame();
        world.drawFrame();
        world.drawFrame();
        return differingPixels(captureWindow(*world.window), without);
    }

    TempFolder folder;
    sf::RenderTexture kept;
    sf::RenderTexture direct;
};

TEST_F(PausedFrameDisplay, APauseIsPaintedOnceAndItsRestingFramesPutThePictureOnly)
{
    for (int turn = 0; turn < 3; ++turn) {
        world.stepBy(1.0f / 30.0f);
        frame();
    }
    EXPECT_EQ(paintings(), 0u) << "running frames draw the field themselves";

    pause();
    const sf::Image first = frame();
    EXPECT_EQ(paintings(), 1u);
    for (int turn = 0; turn < 10; ++turn)
        EXPECT_EQ(differingPixels(frame(), first), 0) << "frame " << turn;
    EXPECT_EQ(paintings(), 1u) << "nothing changed";
    EXPECT_EQ(differingPixels(first, frameWithoutPicture()), 0);

    // The next pause shows the field where it has gone since.
    clickButton(world, playPauseButton);
    for (int turn = 0; turn < 10; ++turn) {
        world.stepBy(1.0f / 30.0f);
        frame();
    }
    pause();
    const sf::Image second = frame();
    EXPECT_EQ(paintings(), 2u);
    EXPECT_GT(differingPixels(first, second), 0);
    EXPECT_EQ(differingPixels(second, frameWithoutPicture()), 0);
}

TEST_F(PausedFrameDisplay, TheWindowShowsTheSamePixelsWithThePictureAsWithout)
{
    pause();
    EXPECT_EQ(pixelsTheWindowsPictureChanges(), 0);
    EXPECT_EQ(paintings(), 1u);
}

TEST_F(PausedFrameDisplay, AResizedWindowIsPaintedAnewInItsSizeAndItsFirstView)
{
    pause();
    frame();
    // A window keeps the view of its first size when resized: the field is stretched over it.
    world.window->setSize({1280, 720});
    sf::Event resized = bare(sf::Event::Resized);
    resized.size.width = 1280;
    resized.size.height = 720;
    world.handleEvent(resized);
    if (world.window->getSize() != sf::Vector2u(1280, 720))
        GTEST_SKIP() << "the screen's window manager kept the window's size";
    const std::size_t before = paintings();
    EXPECT_EQ(pixelsTheWindowsPictureChanges(), 0);
    EXPECT_EQ(paintings(), before + 1);
}

TEST_F(PausedFrameDisplay, KeptFromItsLadybugsOn)
{
    world.fieldView().setPausedPictureLadybugs(32);
    pause();
    ASSERT_EQ(world.sim.ladybugCount(), 30u);
    for (int turn = 0; turn < 3; ++turn)
        frame();
    EXPECT_EQ(paintings(), 0u) << "30 ladybugs: painted directly, every frame";

    clickButton(world, moreBugsButton);
    ASSERT_EQ(world.sim.ladybugCount(), 32u);
    for (int turn = 0; turn < 3; ++turn)
        EXPECT_EQ(differingPixels(frame(), frameWithoutPicture()), 0);
    EXPECT_EQ(paintings(), 1u) << "32: painted once and kept";

    clickButton(world, lessBugsButton);
    frame();
    clickButton(world, moreBugsButton);
    EXPECT_EQ(differingPixels(frame(), frameWithoutPicture()), 0);
    EXPECT_EQ(paintings(), 2u) << "painted anew after frames without it";
}

/// Something done to a paused program, and whether the picture of its field is painted anew.
struct ChangeCase {
    const char* name;
    std::function<void(World&, const TempFolder&)> change;
    bool paintedAnew;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PausedFrameChangeDisplay : public PausedFrameDisplay, public testing::WithParamInterface<ChangeCase> {};

TEST_P(PausedFrameChangeDisplay, IsPaintedAnewOnceAfterAChangeAndShowsWhatAFrameWithoutThePictureShows)
{
    pause();
    frame();
    frame();
    ASSERT_EQ(paintings(), 1u);

    GetParam().change(world, folder);
    const sf::Image changed = frame();
    EXPECT_EQ(paintings(), GetParam().paintedAnew ? 2u : 1u);
    EXPECT_EQ(differingPixels(changed, frameWithoutPicture()), 0);

    // Then it rests again.
    const std::size_t painted = paintings();
    for (int turn = 0; turn < 5; ++turn)
        frame();
    EXPECT_EQ(paintings(), painted);
    EXPECT_TRUE(world.paused);
}

void loadFromTheBox(World& world, const TempFolder& folder)
{
    {
        std::ofstream file(folder.dir() + "start.txt", std::ios::binary);
        file << fileHeader(321) + fileChromosomes(30);
    }
    clickButton(world, loadButton);
    ASSERT_TRUE(world.dialogues.box());
    send(world, typing(U"start.txt") + stroke(sf::Keyboard::Return));
    ASSERT_FALSE(world.dialogues.box());
    ASSERT_EQ(world.sim.generation(), 321);
}

void clickOnALadybug(World& world, const TempFolder&)
{
    // One that no button covers.
    for (const ActorId id : bugIdsOf(world.sim)) {
        const sf::Vector2f at = world.sim.bug(id).position;
        bool covered = false;
        for (std::size_t i = 0; i < world.toolbar.size(); ++i)
            covered = covered || world.toolbar.button(i).sprite.getGlobalBounds().contains(at);
        if (covered)
            continue;
        clickAt(world, at);
        ASSERT_TRUE(world.panels().inspected());
        return;
    }
    FAIL() << "every ladybug stands under a button";
}

INSTANTIATE_TEST_SUITE_P(Changes, PausedFrameChangeDisplay,
    testing::Values(
        ChangeCase{"moreFood", [](World& w, const TempFolder&) { clickButton(w, moreFoodButton); }, true},
        ChangeCase{"lessFood", [](World& w, const TempFolder&) { clickButton(w, lessFoodButton); }, true},
        ChangeCase{"moreLadybugs", [](World& w, const TempFolder&) { clickButton(w, moreBugsButton); }, true},
        ChangeCase{"fewerLadybugs", [](World& w, const TempFolder&) { clickButton(w, lessBugsButton); }, true},
        ChangeCase{"moreHazards", [](World& w, const TempFolder&) { clickButton(w, moreHazardsButton); }, true},
        ChangeCase{"fewerHazards", [](World& w, const TempFolder&) { clickButton(w, lessHazardsButton); },
                   true},
        ChangeCase{"respawnOnOff", [](World& w, const TempFolder&) { clickButton(w, respawnButton); },
                   true},
        ChangeCase{"eliteOnly", [](World& w, const TempFolder&) { clickButton(w, eliteButton); }, true},
        ChangeCase{"loadFromTheBox", loadFromTheBox, true},
        ChangeCase{"clickOnALadybugOpensTheInspector", clickOnALadybug, true},
        ChangeCase{"speedKey", [](World& w, const TempFolder&) { send(w, stroke(sf::Keyboard::Space)); }, true},
        ChangeCase{"elitismKey", [](World& w, const TempFolder&) { send(w, stroke(sf::Keyboard::Right)); }, true},
        ChangeCase{"learningPanelKey", [](World& w, const TempFolder&) { send(w, stroke(sf::Keyboard::G)); }, true},
        ChangeCase{"settingsPanelKey", [](World& w, const TempFolder&) { send(w, stroke(sf::Keyboard::R)); }, true},
        ChangeCase{"sameSizeResized", [](World& w, const TempFolder&) { w.handleEvent(bare(sf::Event::Resized)); },
                   true},
        // Not through an event, as a test or a later command might: the picture sees it all the same.
        ChangeCase{"aStepWithoutAnEvent", [](World& w, const TempFolder&) { w.sim.step(0.05f); }, true},
        ChangeCase{"aGenerationEndWithoutAnEvent",
                   [](World& w, const TempFolder&) {
                       w.sim.endGenerationAtNextStep();
                       w.sim.step(0.0f);
                   },
                   true},
        ChangeCase{"pointerMoves",
                   [](World& w, const TempFolder&) { send(w, {pointerAt(700, 500), pointerAt(720, 510)}); }, false},
        ChangeCase{"focusLostAndRegained",
                   [](World& w, const TempFolder&) {
                       send(w, {bare(sf::Event::LostFocus), bare(sf::Event::GainedFocus)});
                   },
                   false},
        ChangeCase{"nothing", [](World&, const TempFolder&) {}, false}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}
