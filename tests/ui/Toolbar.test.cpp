#include "app/Commands.hpp"
#include "app/World.hpp"

#include "support/SetUpWorldTest.hpp"
#include "ui/ToggleButton.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

enum class Column { Left, Right };

/// The side of every toolbar picture, in pixels.
constexpr unsigned side = 70;

// One row of the toolbar: where the button stands (from the top, or from the bottom edge for the
// right column's lower three) and what it runs on the press or on the release.
struct Row {
    bool toggle;
    Column column;
    bool fromBottom;
    unsigned offset;
    ButtonCallback press;
    ButtonCallback release;
    bool toggleOnRelease;
};

const std::vector<Row> toolbar{
    {false, Column::Right, false, 0, nullptr, onExit, false},
    {false, Column::Right, false, 70, nullptr, onHelp, false},
    {false, Column::Right, true, 140, onSave, nullptr, false},
    {false, Column::Right, true, 70, onLoad, nullptr, false},
    {true, Column::Right, true, 0, onPlayPause, nullptr, false},
    {false, Column::Left, false, 0, nullptr, onLessFood, false},
    {false, Column::Left, false, 70, nullptr, onMoreFood, false},
    {true, Column::Left, false, 140, onRespawnFood, nullptr, true},
    {false, Column::Left, false, 210, nullptr, onLessBugs, false},
    {false, Column::Left, false, 280, nullptr, onMoreBugs, false},
    {true, Column::Left, false, 350, onEliteOnly, nullptr, false},
    {false, Column::Left, false, 420, nullptr, onLessHazards, false},
    {false, Column::Left, false, 490, nullptr, onMoreHazards, false},
};

// The whole set-up on the test's display, with the program's pictures: every button is 70 × 70.
class ToolbarDisplay : public SetUpWorldTest {};

TEST_F(ToolbarDisplay, ThirteenButtonsStandInTwoColumnsBoundToTheirCommands)
{
    ASSERT_TRUE(world.window && world.window->isOpen());
    const sf::Vector2u size = world.window->getSize();
    std::vector<ActorId> ids(toolbar.size());
    std::iota(ids.begin(), ids.end(), 0u);
    ASSERT_EQ(world.buttonIds, ids);

    for (std::size_t i = 0; i < toolbar.size(); ++i) {
        const Row& row = toolbar[i];
        auto* button = dynamic_cast<ImageButton*>(world.buttons.find(world.buttonIds[i]));
        ASSERT_NE(button, nullptr) << i;
        auto* toggle = dynamic_cast<ToggleButton*>(button);
        EXPECT_EQ(toggle != nullptr, row.toggle) << i;

        EXPECT_EQ(button->sprite.getTextureRect(), sf::IntRect(0, 0, side, side)) << i;
        const unsigned x = row.column == Column::Right ? size.x - side : 0;
        const unsigned y = row.fromBottom ? size.y - side - row.offset : row.offset;
        EXPECT_EQ(button->sprite.getPosition(), sf::Vector2f(float(x), float(y))) << i;

        EXPECT_EQ(button->pressCallback, row.press) << i;
        EXPECT_EQ(button->releaseCallback, row.release) << i;
        if (toggle) {
            EXPECT_EQ(toggle->toggleOnRelease, row.toggleOnRelease) << i;
            EXPECT_FALSE(toggle->isOn) << i;
            EXPECT_EQ(button->sprite.getTexture(), toggle->offTexture) << i;
        }
    }
}

TEST_F(ToolbarDisplay, LeavesTheFirstGenerationReady)
{
    EXPECT_TRUE(world.ready);
    EXPECT_FALSE(world.running);
    EXPECT_EQ(world.textures.entries.size(), 19u);
    EXPECT_EQ(world.foodIds, (std::vector<ActorId>{0, 1, 2, 3, 4}));
    std::vector<ActorId> bugs(20);
    std::iota(bugs.begin(), bugs.end(), 5u);
    EXPECT_EQ(world.bugIds, bugs);
    EXPECT_TRUE(world.hazardIds.empty());
    EXPECT_EQ(world.population.size(), 20u);
    EXPECT_EQ(world.ga.population, &world.population);
    EXPECT_EQ(world.ga.elitismRate, 0.2);
    EXPECT_EQ(world.ga.mutationRate, 0.05);
    EXPECT_EQ(world.generation, 0);
    EXPECT_EQ(world.appDir.back(), '/');

    // The three toggle buttons point at the on and off images loaded right after the button
    // before them: play and pause are images 4 and 5, respawning 8 and 9, elite 12 and 13.
    const std::pair<ActorId, std::uint32_t> toggles[] = {{4, 4}, {7, 8}, {10, 12}};
    for (const auto& [button, onImage] : toggles) {
        const auto& toggle = static_cast<const ToggleButton&>(*world.buttons.find(button));
        EXPECT_EQ(toggle.onTexture, world.textures.get(onImage)) << button;
        EXPECT_EQ(toggle.offTexture, world.textures.get(onImage + 1)) << button;
    }
    EXPECT_EQ(Food::foodTexture, world.textures.get(16));
    EXPECT_EQ(SmartBug::bugTexture, world.textures.get(17));
    EXPECT_EQ(Hazard::hazardTexture, world.textures.get(18));
}

}
