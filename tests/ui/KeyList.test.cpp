#include "ui/KeyList.hpp"

#include "support/PanelFrames.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The key list alone in a headless layer, shown until its close button is clicked.
class KeyListWindow : public ::testing::Test {
protected:
    // A window that sizes itself to its rows shows from its second frame on.
    KeyListWindow()
    {
        frames.frame();
        frames.frame();
    }

    sf::FloatRect area() const { return builtArea(keys.area()); }

    KeyList keys;
    bool open = true;
    PanelFrames frames{[this] {
        if (open)
            keys.show(frames.screen, open);
    }};
};

TEST_F(KeyListWindow, FirstStandsInTheMiddleOfTheScreenWithARowForEveryKey)
{
    const sf::FloatRect at = area();
    EXPECT_NEAR(at.left + at.width / 2.0f, 960.0f, 1.0f);
    EXPECT_NEAR(at.top + at.height / 2.0f, 540.0f, 1.0f);
    // Every row takes a line of text at least; the title bar takes another.
    EXPECT_GE(at.height, static_cast<float>(KeyList::rows().size() + 1) * ImGuiLayer::fontPixels);
    EXPECT_LE(at.height, 1080.0f) << "the whole list fits a 1920 x 1080 screen";
    // The actions stand in a column after the keys, and the longest of them is read whole.
    EXPECT_GT(at.width, 600.0f);
    EXPECT_EQ(frames.layer.panelAt({960.0f, 540.0f}), KeyList::title);
}

TEST_F(KeyListWindow, ADragOnItsTitleMovesItAndItStaysWhereItWasPut)
{
    const sf::FloatRect before = area();
    const sf::Vector2f grip = PanelFrames::titleBar(before);
    frames.drag(grip, grip + sf::Vector2f(-400.0f, -200.0f));
    frames.frame();
    const sf::FloatRect after = area();
    EXPECT_FLOAT_EQ(after.left, before.left - 400.0f);
    EXPECT_FLOAT_EQ(after.top, before.top - 200.0f);
    EXPECT_TRUE(frames.layer.covers({after.left + 5.0f, after.top + 5.0f}));
    EXPECT_FALSE(frames.layer.covers({before.left + before.width - 5.0f, before.top + before.height - 5.0f}));
    EXPECT_TRUE(open);
}

TEST_F(KeyListWindow, ItsCloseButtonClosesItAndAClickOnItsRowsDoesNot)
{
    const sf::FloatRect at = area();
    frames.click({at.left + at.width / 2.0f, at.top + at.height / 2.0f});
    EXPECT_TRUE(open);
    frames.click(PanelFrames::closeButton(at));
    EXPECT_FALSE(open);
    // A window counts as standing for a frame after the last that built it.
    frames.frame();
    frames.frame();
    EXPECT_FALSE(frames.layer.covers({960.0f, 540.0f}));
}

TEST(KeyListRows, NameEveryKeyThatOpensAPanelAndEachOnce)
{
    for (const char* key : {"G", "R", "H or F1", "F12", "F9", "C", "Home", "F", "Escape", "P"}) {
        int found = 0;
        for (const auto& [named, action] : KeyList::rows())
            found += std::string(named) == key;
        EXPECT_EQ(found, 1) << key;
    }
    EXPECT_NE(std::string(KeyList::rows().front().first), "") << "a row without a key goes on the one above";
}

}
