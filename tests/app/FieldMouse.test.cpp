/*
 * Checks how mouse clicks and drags on the field turn into picking, adding, moving or removing
 * things. FieldMouse by itself is fed key events and asked which tool a click would use, given the
 * tool chosen in the settings. The World tests send whole sequences of key, pointer and button
 * events through handleEvent and then look at the simulation and the inspector. Their field is
 * zoomed, so window pixels must pass through the camera before they name a place. Order matters
 * throughout: a modifier counts at the moment of the press, and its release is sent before another
 * one is tried.
 */
#include "app/FieldMouse.hpp"
#include "app/World.hpp"

#include "support/KeyEvents.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

struct ModifierCase {
    const char* name;
    /// Key events sent before the click.
    std::vector<sf::Event> keys;
    /// The tool of a click with the inspect tool chosen, and with the hazard tool chosen.
    FieldTool withInspect;
    // Two chosen tools are asked for each case, to show that a held modifier overrides either of
    // them and that without one the choice comes through unchanged.
    FieldTool withHazard;
};

std::ostream& operator<<(std::ostream& out, const ModifierCase& c)
{
    return out << c.name;
}

sf::Event down(sf::Keyboard::Key key)
{
    return keyEvent(sf::Event::KeyPressed, key);
}

sf::Event up(sf::Keyboard::Key key)
{
    return keyEvent(sf::Event::KeyReleased, key);
}

class FieldMouseModifiers : public testing::TestWithParam<ModifierCase> {};

TEST_P(FieldMouseModifiers, PickTheToolOfAClick)
{
    FieldMouse mouse;
    // The events are replayed in order, because the state after the last one decides. Shift down,
    // Ctrl down, Shift up leaves Ctrl alone, so the tool is food and not remove.
    for (const sf::Event& event : GetParam().keys)
        mouse.keyEvent(event);
    EXPECT_EQ(mouse.toolFor(FieldTool::Inspect), GetParam().withInspect);
    EXPECT_EQ(mouse.toolFor(FieldTool::Hazard), GetParam().withHazard);
}

// Left and right keys are both tried, also mixed in one pair, since either side counts as the same
// modifier.
INSTANTIATE_TEST_SUITE_P(FieldMouse, FieldMouseModifiers,
    testing::Values(ModifierCase{"NoKey", {}, FieldTool::Inspect, FieldTool::Hazard},
        ModifierCase{"LeftControl", {down(sf::Keyboard::LControl)}, FieldTool::Food, FieldTool::Food},
        ModifierCase{"RightControl", {down(sf::Keyboard::RControl)}, FieldTool::Food, FieldTool::Food},
        ModifierCase{"Shift", {down(sf::Keyboard::LShift)}, FieldTool::Hazard, FieldTool::Hazard},
        ModifierCase{"Alt", {down(sf::Keyboard::LAlt)}, FieldTool::Move, FieldTool::Move},
        ModifierCase{"ControlAndShift", {down(sf::Keyboard::RShift), down(sf::Keyboard::LControl)},
            FieldTool::Remove, FieldTool::Remove},
        ModifierCase{"ControlReleased", {down(sf::Keyboard::LControl), up(sf::Keyboard::LControl)},
            FieldTool::Inspect, FieldTool::Hazard},
        ModifierCase{"ShiftReleasedControlHeld",
            {down(sf::Keyboard::LShift), down(sf::Keyboard::LControl), up(sf::Keyboard::LShift)}, FieldTool::Food,
            FieldTool::Food},
        // Other keys, pressed or released, leave the modifiers as they are.
        ModifierCase{"OtherKeys", {down(sf::Keyboard::LAlt), down(sf::Keyboard::A), up(sf::Keyboard::Period)},
            FieldTool::Move, FieldTool::Move}),
    [](const testing::TestParamInfo<ModifierCase>& info) { return std::string(info.param.name); });

TEST(FieldMouse, AWindowThatLosesTheFocusForgetsTheKeysHeld)
{
    TestWorld world;
    world.handleEvent(down(sf::Keyboard::LControl));
    // The braces zero the whole event, so no member is left undefined.
    sf::Event lost{};
    lost.type = sf::Event::LostFocus;
    world.handleEvent(lost);
    // With Ctrl still remembered this press would put food at the pointer.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 800, 500));
    EXPECT_EQ(world.sim.foodCount(), 0u) << "the release of Ctrl went to another window";
}

// A field of two ladybugs, a hazard and a food item, zoomed in twice about (960, 540) so that a
// window pixel and the field point drawn there differ; a button of the toolbar at the top-left
// corner counts its presses.
class WorldFieldMouse : public testing::Test {
protected:
    void SetUp() override
    {
        // The button shares the window with the field, so a test can show which of them takes a
        // click.
        addCornerButton(world.toolbar, [this] { ++presses; });
        bug = &world.addBugAt(900.0f, 500.0f);
        world.addBugAt(1200.0f, 700.0f);
        hazard = &world.addHazardAt(1000.0f, 560.0f);
        food = &world.addFoodAt(940.0f, 520.0f);
        // Sent after the items are placed; it changes how they are drawn, not where they are.
        send(wheelAt(960, 540, 4.0f));
        // Unzoomed, pixels and field points would be the same numbers and a forgotten conversion
        // would go unnoticed.
        ASSERT_TRUE(world.camera().zoomed());
    }

    void send(const sf::Event& event) { world.handleEvent(event); }
    void send(const std::vector<sf::Event>& events)
    {
        for (const sf::Event& event : events)
            send(event);
    }
    /// The window pixel at which the field point `at` is drawn.
    sf::Vector2i pixelOf(sf::Vector2f at) const
    {
        // The inverse of the camera's toField. At a zoom of two about (960, 540), the field point
        // (900, 500) lies 60 left and 40 above the centre, so it is drawn at 960 - 120 = 840 and
        // 540 - 80 = 460.
        const sf::Vector2f pixel = (at - world.camera().centre()) * world.camera().zoom() + sf::Vector2f(960.0f, 540.0f);
        // Rounds to the nearest pixel, where a plain cast would cut the fraction off.
        return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
    }
    // Press and release on the same pixel with no movement between them, so this is no drag.
    void click(sf::Vector2i pixel)
    {
        send(mouseEvent(sf::Event::MouseButtonPressed, pixel.x, pixel.y));
        send(mouseEvent(sf::Event::MouseButtonReleased, pixel.x, pixel.y));
    }

    TestWorld world;
    // These point at items the world holds, so read them only while the item is still on the
    // field.
    SmartBug* bug = nullptr;
    Hazard* hazard = nullptr;
    Food* food = nullptr;
    int presses = 0;
};

TEST_F(WorldFieldMouse, APlainClickStillPicksALadybugAndPutsNothing)
{
    click(pixelOf(bug->position));
    // Asserted, since the next line dereferences the result.
    ASSERT_TRUE(world.panels().inspected());
    EXPECT_EQ(*world.panels().inspected(), bug->id);
    EXPECT_EQ(world.sim.foodCount(), 1u);
    EXPECT_EQ(world.sim.hazardCount(), 1u);
    EXPECT_EQ(hazard->position, sf::Vector2f(1000.0f, 560.0f));
}

TEST_F(WorldFieldMouse, CtrlPutsFoodAndShiftAHazardWhereTheClickIsDrawn)
{
    const sf::Vector2i pixel(700, 300);
    // At a zoom of two the pixel (700, 300) stands for the field point (830, 420), far from the
    // items already there.
    const sf::Vector2f at = world.camera().toField(sf::Vector2f(pixel));
    send(down(sf::Keyboard::LControl));
    click(pixel);
    // Ctrl has to be let go before Shift goes down, or the second click would remove instead of
    // adding.
    send(up(sf::Keyboard::LControl));
    ASSERT_EQ(world.sim.foodCount(), 2u);
    // The new item is the last in the list of ids. The cast to a reference throws if that id is
    // not food, which fails the test.
    const Food& put = dynamic_cast<const Food&>(*world.sim.find(foodIdsOf(world.sim).back()));
    EXPECT_EQ(put.position, at);
    EXPECT_FALSE(put.eaten);
    EXPECT_FALSE(world.panels().inspected()) << "the click put food and picked nothing";

    send(down(sf::Keyboard::RShift));
    click(pixel);
    send(up(sf::Keyboard::RShift));
    ASSERT_EQ(world.sim.hazardCount(), 2u);
    EXPECT_EQ(world.sim.find(hazardIdsOf(world.sim).back())->position, at);
    // The click with Shift added a hazard and no further food.
    EXPECT_EQ(world.sim.foodCount(), 2u);
    world.sim.assertInvariants();
}

TEST_F(WorldFieldMouse, AClickOnAButtonWithCtrlHeldIsTheButtonsOnly)
{
    send(down(sf::Keyboard::LControl));
    click({30, 30});
    // The toolbar takes the click first and the field gets nothing of it, modifier or not.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(world.sim.foodCount(), 1u);
}

TEST_F(WorldFieldMouse, CtrlShiftRemovesTheItemUnderThePointerAndNothingElsewhere)
{
    send(std::vector<sf::Event>{down(sf::Keyboard::LControl), down(sf::Keyboard::LShift)});
    // Beside the hazard by 15 field px: still on it.
    click(pixelOf(hazard->position + sf::Vector2f(15.0f, 0.0f)));
    // An item can be hit beside its centre: 15 field pixels are 30 window pixels at this zoom.
    EXPECT_EQ(world.sim.hazardCount(), 0u);
    // An empty spot. The counts below show that the tool does not reach for the nearest item when
    // none is under the pointer.
    click(pixelOf({1100.0f, 400.0f}));
    EXPECT_EQ(world.sim.hazardCount(), 0u);
    EXPECT_EQ(world.sim.foodCount(), 1u);
    EXPECT_EQ(world.sim.ladybugCount(), 2u);
}

TEST_F(WorldFieldMouse, AnAltDragMovesTheHazardAndTheLadybugsFindTheirNearestAgain)
{
    // Closer to the ladybug at (900, 500) than the first hazard: about 45 away against about 117.
    const Hazard& other = world.addHazardAt(860.0f, 480.0f);
    // A ladybug's nearest hazard is looked up during a step, so one of no time refreshes it
    // without moving anything.
    world.sim.step(0.0f);
    ASSERT_EQ(bug->hazard, &other);

    send(down(sf::Keyboard::LAlt));
    send(mouseEvent(sf::Event::MouseButtonPressed, pixelOf(other.position).x, pixelOf(other.position).y));
    // The tool is settled at the press; letting the key go halfway must not drop the hazard.
    send(up(sf::Keyboard::LAlt));
    // The drag goes on with the key let go, to where the pointer is released.
    send(pointerAt(1100, 400));
    const sf::Vector2i end(1300, 900);
    send(pointerAt(end.x, end.y));
    send(mouseEvent(sf::Event::MouseButtonReleased, end.x, end.y));
    // The press was on the hazard's exact centre, so the hazard ends exactly under the pointer.
    EXPECT_EQ(other.position, world.camera().toField(sf::Vector2f(end)));
    send(pointerAt(500, 500));
    EXPECT_EQ(other.position, world.camera().toField(sf::Vector2f(end))) << "the release ended the drag";

    world.sim.step(0.0f);
    // The moved hazard is now about 318 from the ladybug, which makes the first one the nearest
    // again. The search and the known answer are both compared, so a wrong search cannot hide.
    EXPECT_EQ(bug->hazard, world.sim.nearestHazard(bug->position));
    EXPECT_EQ(bug->hazard, hazard);
}

TEST_F(WorldFieldMouse, ADragOnNothingMovesNothing)
{
    send(down(sf::Keyboard::LAlt));
    send(mouseEvent(sf::Event::MouseButtonPressed, 200, 900));
    // The pointer passes close to the food, drawn at about (920, 500). A drag that began on
    // nothing must not pick up what it meets on the way.
    send(pointerAt(900, 500));
    send(mouseEvent(sf::Event::MouseButtonReleased, 900, 500));
    EXPECT_EQ(hazard->position, sf::Vector2f(1000.0f, 560.0f));
    EXPECT_EQ(food->position, sf::Vector2f(940.0f, 520.0f));
}

struct ToolCase {
    const char* name;
    FieldTool tool;
    // Counts after the click, starting from six food items and one hazard.
    std::size_t food;
    std::size_t hazards;
};

std::ostream& operator<<(std::ostream& out, const ToolCase& c)
{
    return out << c.name;
}

// WithParamInterface is added to the fixture because TestWithParam would bring in testing::Test a
// second time.
class WorldFieldTools : public WorldFieldMouse, public testing::WithParamInterface<ToolCase> {};

// The tool chosen in the settings window acts on a plain click on the food item.
TEST_P(WorldFieldTools, APlainClickUsesTheChosenTool)
{
    const ToolCase& c = GetParam();
    // Room above the lower limit of food, so that the remove tool may take one.
    for (int i = 0; i < 5; ++i)
        world.sim.addFood();
    SettingsRequest request;
    request.tool = c.tool;
    world.applySettings(request);
    // The settings window reads this state back, so it has to show the new tool.
    EXPECT_EQ(world.settingsState().tool, c.tool);
    click(pixelOf(food->position));
    EXPECT_EQ(world.sim.foodCount(), c.food);
    EXPECT_EQ(world.sim.hazardCount(), c.hazards);
    // Holds for the inspect tool too: food under the pointer is not a ladybug, so nothing is
    // picked.
    EXPECT_FALSE(world.panels().inspected());
}

// A click of the move tool is a drag of no length, which leaves both counts as they were.
INSTANTIATE_TEST_SUITE_P(FieldTools, WorldFieldTools,
    testing::Values(ToolCase{"Inspect", FieldTool::Inspect, 6, 1}, ToolCase{"Food", FieldTool::Food, 7, 1},
        ToolCase{"Hazard", FieldTool::Hazard, 6, 2}, ToolCase{"Move", FieldTool::Move, 6, 1},
        ToolCase{"Remove", FieldTool::Remove, 5, 1}),
    [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

TEST_F(WorldFieldMouse, TheMoveToolDragsFoodWithoutAKey)
{
    SettingsRequest request;
    request.tool = FieldTool::Move;
    world.applySettings(request);
    const sf::Vector2i from = pixelOf(food->position);
    send(mouseEvent(sf::Event::MouseButtonPressed, from.x, from.y));
    send(pointerAt(from.x + 100, from.y + 50));
    send(mouseEvent(sf::Event::MouseButtonReleased, from.x + 100, from.y + 50));
    // The pointer's 100 by 50 pixels are 50 by 25 on the field at a zoom of two.
    EXPECT_EQ(food->position, world.camera().toField(sf::Vector2f(from + sf::Vector2i(100, 50))));
}

} // namespace
