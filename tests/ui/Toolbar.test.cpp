#include "app/World.hpp"

#include "support/PromptTexts.hpp"
#include "support/SetUpWorldTest.hpp"
#include "ui/ToggleButton.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

enum class Column { Left, Right };

/// The side of every toolbar picture, in pixels.
constexpr unsigned side = 70;

// One row of the toolbar: where the button stands (from the top, or from the bottom edge for the
// right column's lower three), whether its command runs on the press or on the release, and what
// the command does to the program, in the words of `changeOf`.
struct Row {
    bool toggle;
    Column column;
    bool fromBottom;
    unsigned offset;
    bool onPress;
    const char* effect;
    bool followsOnRelease;
};

const std::vector<Row> toolbar{
    {false, Column::Right, false, 0, false, "stops the run", false},
    {false, Column::Right, false, 70, false, "opens the help page", false},
    {false, Column::Right, true, 140, true, "asks for a file to save", false},
    {false, Column::Right, true, 70, true, "asks for a file to load", false},
    {true, Column::Right, true, 0, true, "pauses", false},
    {false, Column::Left, false, 0, false, "food -1", false},
    {false, Column::Left, false, 70, false, "food +1", false},
    {true, Column::Left, false, 140, true, "respawns food", true},
    {false, Column::Left, false, 210, false, "ladybugs -2", false},
    {false, Column::Left, false, 280, false, "ladybugs +2", false},
    {true, Column::Left, false, 350, true, "shows the elite", false},
    {false, Column::Left, false, 420, false, "hazards -1", false},
    {false, Column::Left, false, 490, false, "hazards +1", false},
};

// What of the program a toolbar command can change.
struct ProgramState {
    bool running;
    bool paused;
    bool respawnFood;
    bool hideNonElite;
    long food;
    long bugs;
    long hazards;
    std::string printed;
};

ProgramState stateOf(const TestWorld& world)
{
    return {world.running, world.paused, world.sim.respawnsFood(), world.hideNonElite,
            static_cast<long>(world.sim.foodCount()), static_cast<long>(world.sim.ladybugCount()),
            static_cast<long>(world.sim.hazardCount()), world.printedText()};
}

// The one change from `before` to `after`, in words; "nothing" or "several" otherwise.
std::string changeOf(const ProgramState& before, const ProgramState& after)
{
    std::vector<std::string> changes;
    const auto count = [&](const char* what, long from, long to) {
        if (from != to)
            changes.push_back(std::string(what) + (to > from ? " +" : " -") + std::to_string(std::labs(to - from)));
    };
    if (before.running && !after.running)
        changes.push_back("stops the run");
    if (!before.paused && after.paused)
        changes.push_back("pauses");
    if (!before.respawnFood && after.respawnFood)
        changes.push_back("respawns food");
    if (!before.hideNonElite && after.hideNonElite)
        changes.push_back("shows the elite");
    count("food", before.food, after.food);
    count("ladybugs", before.bugs, after.bugs);
    count("hazards", before.hazards, after.hazards);
    const std::string printed = after.printed.substr(before.printed.size());
    if (printed == savePrompt)
        changes.push_back("asks for a file to save");
    else if (printed == loadPrompt)
        changes.push_back("asks for a file to load");
    else if (!printed.empty())
        changes.push_back("prints " + printed);
    if (changes.empty())
        return "nothing";
    return changes.size() == 1 ? changes.front() : "several";
}

// The whole set-up on the test's display, with the program's pictures: every button is 70 × 70.
class ToolbarDisplay : public SetUpWorldTest {};

TEST_F(ToolbarDisplay, ThirteenButtonsStandInTwoColumnsBoundToTheirCommands)
{
    ASSERT_TRUE(world.window && world.window->isOpen());
    const sf::Vector2u size = world.window->getSize();
    ASSERT_EQ(world.toolbar.size(), toolbar.size());

    for (std::size_t i = 0; i < toolbar.size(); ++i) {
        const Row& row = toolbar[i];
        ImageButton& button = world.toolbar.button(i);
        auto* toggle = dynamic_cast<ToggleButton*>(&button);
        EXPECT_EQ(toggle != nullptr, row.toggle) << i;

        EXPECT_EQ(button.sprite.getTextureRect(), sf::IntRect(0, 0, side, side)) << i;
        const unsigned x = row.column == Column::Right ? size.x - side : 0;
        const unsigned y = row.fromBottom ? size.y - side - row.offset : row.offset;
        EXPECT_EQ(button.sprite.getPosition(), sf::Vector2f(float(x), float(y))) << i;
        if (toggle) {
            EXPECT_EQ(toggle->followsOnRelease, row.followsOnRelease) << i;
            EXPECT_FALSE(toggle->isOn()) << i;
            EXPECT_EQ(toggle->picture(), toggle->offTexture) << i;
            EXPECT_EQ(button.sprite.getTexture(), toggle->offTexture) << i;
        }

        // Each command is bound to one of the two, and does what its button says.
        const ButtonCallback& bound = row.onPress ? button.pressCallback : button.releaseCallback;
        const ButtonCallback& unbound = row.onPress ? button.releaseCallback : button.pressCallback;
        ASSERT_TRUE(bound) << i;
        EXPECT_FALSE(unbound) << i;
        // The help page would open a browser on the test's display.
        if (std::string(row.effect) == "opens the help page")
            continue;
        // Room for each remove command to act; the console dialogues are answered at once.
        world.sim.addFood();
        world.sim.addBugs(1);
        world.sim.addHazard();
        world.running = true;
        world.paused = world.hideNonElite = false;
        world.sim.setRespawnFood(false);
        world.type("abort\n");
        const ProgramState before = stateOf(world);
        bound(sf::Event{});
        EXPECT_EQ(changeOf(before, stateOf(world)), row.effect) << i;
    }
}

TEST_F(ToolbarDisplay, LeavesTheFirstGenerationReady)
{
    EXPECT_TRUE(world.ready);
    EXPECT_FALSE(world.running);
    EXPECT_EQ(world.textures.entries.size(), 19u);
    EXPECT_EQ(foodIdsOf(world.sim), (std::vector<ActorId>{0, 1, 2, 3, 4}));
    std::vector<ActorId> bugs(20);
    std::iota(bugs.begin(), bugs.end(), 5u);
    EXPECT_EQ(bugIdsOf(world.sim), bugs);
    EXPECT_EQ(world.sim.hazardCount(), 0u);
    // Unbred, the population stands in the order the ladybugs came.
    EXPECT_EQ(world.sim.population().ids(), bugs);
    EXPECT_EQ(world.sim.rules().elitismRate, 0.2);
    EXPECT_EQ(world.sim.rules().mutationRate, 0.05);
    EXPECT_EQ(world.sim.generation(), 0);
    EXPECT_EQ(world.appDir.back(), '/');

    // The three toggle buttons point at the on and off images loaded right after the button
    // before them: play and pause are images 4 and 5, respawning 8 and 9, elite 12 and 13.
    const std::pair<std::size_t, std::uint32_t> toggles[] = {{4, 4}, {7, 8}, {10, 12}};
    for (const auto& [button, onImage] : toggles) {
        const auto& toggle = static_cast<const ToggleButton&>(world.toolbar.button(button));
        EXPECT_EQ(toggle.onTexture, world.textures.get(onImage)) << button;
        EXPECT_EQ(toggle.offTexture, world.textures.get(onImage + 1)) << button;
    }
    EXPECT_EQ(world.fieldView().actorPainter().pictures.food, world.textures.get(16));
    EXPECT_EQ(world.fieldView().actorPainter().pictures.ladybug, world.textures.get(17));
    EXPECT_EQ(world.fieldView().actorPainter().pictures.hazard, world.textures.get(18));
}

// The pause, respawn and elite buttons, by their place in the toolbar.
constexpr std::size_t pauseButton = 4;
constexpr std::size_t respawnButton = 7;
constexpr std::size_t eliteButton = 10;

const ToggleButton& toggleAt(const World& world, std::size_t i)
{
    return static_cast<const ToggleButton&>(world.toolbar.button(i));
}

// The toggles show the program's state, whatever changed it: a key, a command run without a
// click, or the start's options.
TEST_F(ToolbarDisplay, TogglesShowTheProgramsStateHoweverItChanged)
{
    ASSERT_EQ(world.toolbar.size(), toolbar.size());
    world.keyReleased(sf::Keyboard::P);
    EXPECT_TRUE(world.paused);
    EXPECT_TRUE(toggleAt(world, pauseButton).isOn());
    world.onRespawnFood();
    EXPECT_TRUE(toggleAt(world, respawnButton).isOn());
    world.onEliteOnly();
    EXPECT_TRUE(toggleAt(world, eliteButton).isOn());
    for (const std::size_t i : {pauseButton, respawnButton, eliteButton})
        EXPECT_EQ(toggleAt(world, i).picture(), toggleAt(world, i).onTexture) << i;

    world.keyReleased(sf::Keyboard::P);
    world.onRespawnFood();
    world.onEliteOnly();
    for (const std::size_t i : {pauseButton, respawnButton, eliteButton}) {
        EXPECT_FALSE(toggleAt(world, i).isOn()) << i;
        EXPECT_EQ(toggleAt(world, i).picture(), toggleAt(world, i).offTexture) << i;
    }
}

ProgramStart respawning()
{
    ProgramStart start = seededStart();
    start.options.respawn = true;
    return start;
}

class ToolbarOfARespawningStartDisplay : public SetUpWorldTest {
protected:
    ToolbarOfARespawningStartDisplay()
        : SetUpWorldTest(respawning())
    {
    }
};

TEST_F(ToolbarOfARespawningStartDisplay, ShowsRespawningOnFromTheStart)
{
    EXPECT_TRUE(world.sim.respawnsFood());
    EXPECT_TRUE(toggleAt(world, respawnButton).isOn());
    EXPECT_FALSE(toggleAt(world, pauseButton).isOn());
    EXPECT_FALSE(toggleAt(world, eliteButton).isOn());
    // One click turns it off, picture and all.
    const sf::FloatRect area = world.toolbar.button(respawnButton).sprite.getGlobalBounds();
    const int x = static_cast<int>(area.left + area.width / 2.0f);
    const int y = static_cast<int>(area.top + area.height / 2.0f);
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, x, y));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, x, y));
    EXPECT_FALSE(world.sim.respawnsFood());
    EXPECT_FALSE(toggleAt(world, respawnButton).isOn());
}

}
