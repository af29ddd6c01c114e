#include "ui/Panels.hpp"

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(PanelsBugAt, TheNearestLadybugWithinTwentyPixelsIsPicked)
{
    // Two ladybugs 30 px apart, the second drawn over the first, and one alone.
    TestSimulation sim(1, {1280, 800});
    const SmartBug& a = sim.addBugAt(400.0f, 400.0f);
    const SmartBug& b = sim.addBugAt(430.0f, 400.0f);
    const SmartBug& alone = sim.addBugAt(700.0f, 300.0f);

    EXPECT_EQ(Panels::bugAt(sim, {414.0f, 400.0f}), &a);
    EXPECT_EQ(Panels::bugAt(sim, {416.0f, 400.0f}), &b);
    EXPECT_EQ(Panels::bugAt(sim, {415.0f, 400.0f}), &b) << "a tie goes to the ladybug drawn on top";
    EXPECT_EQ(Panels::bugAt(sim, {700.0f, 320.0f}), &alone) << "20 px away";
    EXPECT_EQ(Panels::bugAt(sim, {700.0f, 320.5f}), nullptr);
    EXPECT_EQ(Panels::bugAt(sim, {1000.0f, 700.0f}), nullptr);
}

// Every combination of the four things Escape closes, one at a time: the list of keys, the
// settings panel, the inspector and the learning panel, in that order.
TEST(PanelsEscape, ClosesOnlyTheInnermostShownAndSaysWhetherAnythingWasShown)
{
    for (int shown = 0; shown < 16; ++shown) {
        const bool keys = shown & 1;
        const bool settings = shown & 2;
        const bool inspector = shown & 4;
        const bool learning = shown & 8;
        SCOPED_TRACE(::testing::Message() << "keys " << keys << ", settings " << settings << ", inspector "
                                          << inspector << ", learning " << learning);
        Panels panels;
        if (keys)
            panels.toggleKeys();
        if (settings)
            panels.toggleSettings();
        if (inspector)
            panels.inspect(7);
        if (learning)
            panels.toggleLearning();

        EXPECT_EQ(panels.closeInnermost(), shown != 0);

        EXPECT_FALSE(panels.keysShown());
        EXPECT_EQ(panels.settingsShown(), settings && keys);
        EXPECT_EQ(panels.inspected().has_value(), inspector && (keys || settings));
        EXPECT_EQ(panels.learningShown(), learning && (keys || settings || inspector));
    }
}

struct AreaCase {
    sf::Vector2u field;
    sf::FloatRect learning;
    sf::FloatRect inspector;
};

std::ostream& operator<<(std::ostream& out, const AreaCase& c)
{
    return out << c.field.x << "x" << c.field.y;
}

class PanelsArea : public testing::TestWithParam<AreaCase> {};

// The windows of the learning panel and the inspector, 440 px wide, their pictures under title bars
// of 25 px, 10 px left of the toolbar's 70 px column and from the top and bottom edges.
TEST_P(PanelsArea, StandsLeftOfTheToolbar)
{
    const AreaCase& c = GetParam();
    EXPECT_EQ(Panels::learningPanelArea(c.field), c.learning);
    EXPECT_EQ(Panels::inspectorArea(c.field), c.inspector);
}

INSTANTIATE_TEST_SUITE_P(Fields, PanelsArea,
    testing::Values(AreaCase{{1920, 1080}, {1400, 10, 440, 345}, {1400, 715, 440, 355}},
                    AreaCase{{1024, 768}, {504, 10, 440, 345}, {504, 403, 440, 355}},
                    AreaCase{{1365, 768}, {845, 10, 440, 345}, {845, 403, 440, 355}}));

TEST(PanelsNotice, ShowsForItsSecondsUnlessTakenDownBefore)
{
    Panels panels;
    panels.showNotice("Population saved to 'a'.", false, sf::seconds(10.0f));
    EXPECT_TRUE(panels.notice().shownAt(sf::seconds(11.0f)));
    EXPECT_EQ(panels.notice().text(), "Population saved to 'a'.");

    panels.clearNotice();
    EXPECT_FALSE(panels.notice().shownAt(sf::seconds(11.0f)));
    EXPECT_EQ(panels.notice().text(), "");
}

} // namespace
