#include "app/World.hpp"

#include "support/KeyEvents.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

void expectNear(sf::Vector2f actual, sf::Vector2f expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A 1920 × 1080 field with a button of the left column at its top-left corner that counts its
// presses, of any mouse button, as the toolbar's buttons take them.
class WorldCamera : public testing::Test {
protected:
    void SetUp() override
    {
        addCornerButton(world.toolbar, [this] { ++presses; });
    }

    void send(const sf::Event& event) { world.handleEvent(event); }

    TestWorld world;
    int presses = 0;
};

TEST_F(WorldCamera, TheWheelZoomsAboutThePointerAndOutAgainToTheWholeField)
{
    send(wheelAt(600, 300, 2.0f));
    EXPECT_FLOAT_EQ(world.camera().zoom(), FieldCamera::wheelStep * FieldCamera::wheelStep);
    expectNear(world.camera().toField({600.0f, 300.0f}), {600.0f, 300.0f});
    send(wheelAt(1500, 900, 1.0f));
    send(wheelAt(1500, 900, -3.0f));
    EXPECT_FALSE(world.camera().zoomed());
    EXPECT_EQ(world.camera().shownArea(), sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f));
}

TEST_F(WorldCamera, ARightDragOnTheFieldPansAndARightClickOnAButtonPressesIt)
{
    send(wheelAt(960, 540, 8.0f));
    const sf::Vector2f centre = world.camera().centre();
    const float zoom = world.camera().zoom();

    // A press and release without a move: nothing happens, as before.
    send(mouseEvent(sf::Event::MouseButtonPressed, 800, 500, sf::Mouse::Right));
    send(mouseEvent(sf::Event::MouseButtonReleased, 800, 500, sf::Mouse::Right));
    EXPECT_EQ(world.camera().centre(), centre);
    EXPECT_EQ(presses, 0);

    // A drag: the field follows the pointer until the release.
    send(mouseEvent(sf::Event::MouseButtonPressed, 800, 500, sf::Mouse::Right));
    send(pointerAt(840, 480));
    send(pointerAt(880, 460));
    expectNear(world.camera().centre(), centre - sf::Vector2f(80.0f, -40.0f) / zoom);
    send(mouseEvent(sf::Event::MouseButtonReleased, 880, 460, sf::Mouse::Right));
    const sf::Vector2f dragged = world.camera().centre();
    send(pointerAt(1000, 300));
    EXPECT_EQ(world.camera().centre(), dragged);

    // On a button the right press is the button's, and the pointer's moves after it pan nothing.
    send(mouseEvent(sf::Event::MouseButtonPressed, 30, 30, sf::Mouse::Right));
    EXPECT_EQ(presses, 1);
    send(pointerAt(300, 300));
    send(mouseEvent(sf::Event::MouseButtonReleased, 300, 300, sf::Mouse::Right));
    EXPECT_EQ(world.camera().centre(), dragged);

    // A left drag pans nothing either.
    send(mouseEvent(sf::Event::MouseButtonPressed, 800, 500));
    send(pointerAt(900, 600));
    send(mouseEvent(sf::Event::MouseButtonReleased, 900, 600));
    EXPECT_EQ(world.camera().centre(), dragged);
}

TEST_F(WorldCamera, AClickOnTheZoomedFieldPicksTheLadybugDrawnUnderIt)
{
    const SmartBug& bug = world.addBugAt(1000.0f, 600.0f);
    world.addBugAt(1400.0f, 800.0f);
    // Four notches about a point beside the ladybug: it is drawn elsewhere than its field place.
    send(wheelAt(900, 500, 4.0f));
    ASSERT_TRUE(world.camera().zoomed());
    const float zoom = world.camera().zoom();
    const sf::Vector2f drawnAt = (bug.position - world.camera().centre()) * zoom + sf::Vector2f(960.0f, 540.0f);

    // Its field place shows another part of the field: a click there closes nothing and opens nothing.
    send(mouseEvent(sf::Event::MouseButtonPressed, 1000, 600));
    EXPECT_FALSE(world.panels().inspected());
    send(mouseEvent(sf::Event::MouseButtonPressed, static_cast<int>(drawnAt.x), static_cast<int>(drawnAt.y)));
    ASSERT_TRUE(world.panels().inspected());
    EXPECT_EQ(*world.panels().inspected(), bug.id);
}

TEST_F(WorldCamera, HomeShowsTheWholeFieldAgain)
{
    send(wheelAt(300, 300, 6.0f));
    ASSERT_TRUE(world.camera().zoomed());
    send(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Home));
    EXPECT_FALSE(world.camera().zoomed());
    EXPECT_EQ(world.camera().shownArea(), sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f));
}

TEST_F(WorldCamera, FFollowsTheInspectedLadybugUntilFHomeOrAPan)
{
    SmartBug& bug = world.addBugAt(700.0f, 400.0f);
    // Ladybugs come in pairs.
    world.addBugAt(1500.0f, 900.0f);
    // Without an inspected ladybug F follows nothing.
    send(keyEvent(sf::Event::KeyReleased, sf::Keyboard::F));
    EXPECT_FALSE(world.camera().following());

    send(mouseEvent(sf::Event::MouseButtonPressed, 700, 400));
    ASSERT_TRUE(world.panels().inspected());
    send(wheelAt(100, 100, 8.0f));
    send(keyEvent(sf::Event::KeyReleased, sf::Keyboard::F));
    ASSERT_TRUE(world.camera().following());
    world.followWithCamera();
    EXPECT_EQ(world.camera().centre(), bug.position);
    bug.position = {900.0f, 500.0f};
    world.followWithCamera();
    EXPECT_EQ(world.camera().centre(), sf::Vector2f(900.0f, 500.0f));

    send(keyEvent(sf::Event::KeyReleased, sf::Keyboard::F));
    EXPECT_FALSE(world.camera().following());

    send(keyEvent(sf::Event::KeyReleased, sf::Keyboard::F));
    send(mouseEvent(sf::Event::MouseButtonPressed, 960, 540, sf::Mouse::Right));
    send(pointerAt(970, 540));
    send(mouseEvent(sf::Event::MouseButtonReleased, 970, 540, sf::Mouse::Right));
    EXPECT_FALSE(world.camera().following());

    send(keyEvent(sf::Event::KeyReleased, sf::Keyboard::F));
    send(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Home));
    EXPECT_FALSE(world.camera().following());
    EXPECT_FALSE(world.camera().zoomed());
}

TEST_F(WorldCamera, AFollowedLadybugThatIsRemovedIsFollowedNoMore)
{
    world.populate(5, 12);
    const std::vector<ActorId> before = bugIdsOf(world.sim);
    world.onLessBugs();
    const std::vector<ActorId> after = bugIdsOf(world.sim);
    ActorId removed = 0;
    for (const ActorId id : before)
        if (std::find(after.begin(), after.end(), id) == after.end())
            removed = id;
    ASSERT_NE(removed, 0u);

    world.camera().follow(after.front());
    world.followWithCamera();
    EXPECT_TRUE(world.camera().following());
    world.camera().follow(removed);
    world.followWithCamera();
    EXPECT_FALSE(world.camera().following());
}

} // namespace
