/*
 * Checks the learning panel's and the inspector's windows by their geometry: where they first
 * stand, where their pictures lie inside them, and which clicks they take or leave to the field.
 * Each frame of the fixture builds the panels anew from the current settings, simulation and
 * screen size. A change made by a test shows in the built areas only after a frame, so the tests
 * run frames before they read an area.
 */
#include "ui/Panels.hpp"

#include "support/PanelFrames.hpp"
#include "support/TestWorld.hpp"
#include "ui/PictureWindow.hpp"

#include <gtest/gtest.h>

namespace {

/// The panels over a field of 1280 x 800 with two ladybugs, their windows built in a headless
/// layer: laid out, never painted.
class PanelsWindows : public ::testing::Test {
protected:
    PanelsWindows()
    {
        frames.frame();
        frames.frame();
    }

    TestSimulation sim{1, {1280, 800}};
    const SmartBug& bug = sim.addBugAt(400.0f, 400.0f);
    const SmartBug& other = sim.addBugAt(700.0f, 300.0f);
    LearningHistory learning;
    Panels panels;
    SettingsState settings;
    // The callback reads `frames.screen` at each build, so a test resizes the screen by assigning
    // to it. This member comes last because its callback uses the ones above.
    PanelFrames frames{[this] { panels.build(settings, {sim, learning, nullptr, frames.screen, sf::seconds(1.0f)}); },
                       {1280, 800}};
};

TEST_F(PanelsWindows, TheLearningPanelAndTheInspectorFirstStandInTheirCornersWithTheirPicturesUnderTheTitle)
{
    panels.toggleLearning();
    panels.inspect(bug.id);
    frames.frame();
    frames.frame();
    const sf::FloatRect learningWindow = builtArea(panels.learningWindow().area());
    const sf::FloatRect inspectorWindow = builtArea(panels.inspectorWindow().area());
    EXPECT_EQ(learningWindow, Panels::learningPanelArea({1280, 800}));
    EXPECT_EQ(inspectorWindow, Panels::inspectorArea({1280, 800}));
    const float titleBar = PictureWindow::titleBarHeight();
    EXPECT_EQ(builtArea(panels.learningWindow().pictureArea()),
              sf::FloatRect(760.0f, 10.0f + titleBar, LearningPanel::width, LearningPanel::height));
    // The picture ends at y = 790, 10 px above the bottom of the 800 px field, so its top is 790
    // less its own height.
    EXPECT_EQ(builtArea(panels.inspectorWindow().pictureArea()),
              sf::FloatRect(760.0f, 790.0f - NetworkPanel::height, NetworkPanel::width, NetworkPanel::height));
    EXPECT_EQ(frames.layer.panelAt({800.0f, 100.0f}), "Learning");
    EXPECT_EQ(frames.layer.panelAt({800.0f, 700.0f}), "Inspector");
}

TEST_F(PanelsWindows, AMovedPanelTakesItsClicksWhereItNowStandsAndGoesBackToItsCornerOnAnotherScreen)
{
    panels.toggleLearning();
    frames.frame();
    frames.frame();
    const sf::FloatRect first = builtArea(panels.learningWindow().area());
    const sf::Vector2f grip = PanelFrames::titleBar(first);
    // Over the ladybug at (400, 400), by 500 px to the left and 300 down.
    frames.drag(grip, grip + sf::Vector2f(-500.0f, 300.0f));
    frames.frame();
    const sf::FloatRect moved = builtArea(panels.learningWindow().area());
    EXPECT_EQ(sf::Vector2f(moved.left, moved.top), sf::Vector2f(first.left - 500.0f, first.top + 300.0f));
    // The window's corner goes from (760, 10) to (260, 310), which puts it over the ladybug at
    // (400, 400). Without that, the click below would prove nothing. The other ladybug, at y =
    // 300, stays 10 px above its top edge.
    ASSERT_TRUE(moved.contains(bug.position));
    panels.clickField(bug.position, bug.position, sim, {1280, 800});
    EXPECT_FALSE(panels.inspected()) << "the ladybug under the moved panel";
    panels.clickField(other.position, other.position, sim, {1280, 800});
    EXPECT_EQ(panels.inspected(), other.id) << "beside the panel";

    // The dragged place counts for the old screen size only.
    frames.screen = {1024, 768};
    frames.frame();
    EXPECT_EQ(builtArea(panels.learningWindow().area()), Panels::learningPanelArea({1024, 768}));
}

TEST_F(PanelsWindows, TheCloseButtonsHideTheLearningPanelAndCloseTheInspector)
{
    panels.toggleLearning();
    panels.inspect(bug.id);
    frames.frame();
    frames.frame();
    frames.click(PanelFrames::closeButton(builtArea(panels.inspectorWindow().area())));
    EXPECT_FALSE(panels.inspected());
    EXPECT_TRUE(panels.learningShown());
    frames.click(PanelFrames::closeButton(builtArea(panels.learningWindow().area())));
    EXPECT_FALSE(panels.learningShown());
    // A window counts as standing for a frame after the last that built it.
    frames.frame();
    frames.frame();
    EXPECT_FALSE(frames.layer.covers({800.0f, 100.0f}));
}

}
