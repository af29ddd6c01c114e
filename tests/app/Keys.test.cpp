/*
 * Checks what keys and window events do to the program's speed, rates, pause, panels and run. Most
 * tests send an event through World::handleEvent and compare the world's state after it; the rate
 * tests call keyReleased directly, as they need up to 949 releases. Keys act on release, so a
 * press must change nothing. The tables say which key is used and what it leads to, and the
 * helpers read a rate or its status line in the same way for every case.
 */
#include "app/World.hpp"

#include "support/KeyEvents.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"
#include "ui/StatusText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

sf::Event plainEvent(sf::Event::EventType type)
{
    // Zeroed first, so events with data of their own, such as a mouse move, carry zeros instead of
    // leftover memory.
    sf::Event event{};
    event.type = type;
    return event;
}

struct SpeedCase {
    const char* name;
    sf::Keyboard::Key key;
    // Speed after each of the five releases, counted from a start at 1.
    std::vector<int> speeds;
};

std::ostream& operator<<(std::ostream& out, const SpeedCase& c)
{
    return out << c.name;
}

class WorldSpeedKeys : public testing::TestWithParam<SpeedCase> {};

TEST_P(WorldSpeedKeys, FiveReleasesFromOneRunTheWholeCycle)
{
    TestWorld world;
    ASSERT_EQ(world.speed, 1);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        world.handleEvent(keyEvent(sf::Event::KeyReleased, GetParam().key));
        seen.push_back(world.speed);
    }
    // The whole sequence is compared at once, so a failure prints where the cycle went wrong.
    EXPECT_EQ(seen, GetParam().speeds);
}

// The speeds form a ring of 1, 2, 4, 8 and 16. Plus goes from 16 round to 1 and minus from 1 round
// to 16, so five releases either way end where they began.
INSTANTIATE_TEST_SUITE_P(Keys, WorldSpeedKeys,
                         testing::Values(SpeedCase{"Space", sf::Keyboard::Space, {2, 4, 8, 16, 1}},
                                         SpeedCase{"KeypadPlus", sf::Keyboard::Add, {2, 4, 8, 16, 1}},
                                         SpeedCase{"KeypadMinus", sf::Keyboard::Subtract, {16, 8, 4, 2, 1}},
                                         // The main keyboard's + (Shift and =, or = alone) and -.
                                         SpeedCase{"Plus", sf::Keyboard::Equal, {2, 4, 8, 16, 1}},
                                         SpeedCase{"Minus", sf::Keyboard::Hyphen, {16, 8, 4, 2, 1}}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

// Lets one test body handle both rates, each with its own step and its own bounds.
enum class Rate { Elitism, Mutation };

struct RateCase {
    const char* name;
    sf::Keyboard::Key key;
    Rate rate;
    /// Releases that take the program's rate to the bound, one step each.
    int releasesToBound;
    // The bound on the side the key moves towards; whether it lies above or below the start gives
    // the direction of the steps.
    double bound;
    /// The status line at the bound.
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const RateCase& c)
{
    return out << c.name;
}

double rateOf(const World& world, Rate rate)
{
    // Read afresh on each call, so it shows the rules now in force.
    const Rules rules = world.sim.rules();
    return rate == Rate::Elitism ? rules.elitismRate : rules.mutationRate;
}

// The rate a key must leave alone.
Rate otherThan(Rate rate)
{
    return rate == Rate::Elitism ? Rate::Mutation : Rate::Elitism;
}

/// The key that steps `rate` the other way.
sf::Keyboard::Key opposite(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Right:
        return sf::Keyboard::Left;
    case sf::Keyboard::Left:
        return sf::Keyboard::Right;
    case sf::Keyboard::Up:
        return sf::Keyboard::Down;
    // Down is the one key of the tables that reaches this; callers pass arrow keys only.
    default:
        return sf::Keyboard::Up;
    }
}

/// The status lines of `world`'s rates.
std::string statusOf(const World& world)
{
    // Only the two rates are filled in; the other values keep their defaults, as the tests look
    // for the rate lines alone.
    StatusValues values;
    values.mutationRate = world.sim.rules().mutationRate;
    values.elitismRate = world.sim.rules().elitismRate;
    return StatusText::compose(values);
}

class WorldRateKeys : public testing::TestWithParam<RateCase> {};

// Every release moves the rate by one step of 1 % (elitism) or 0.1 % (mutation) until it reaches
// its bound, where it stays, as the status text shows; the other rate never moves.
TEST_P(WorldRateKeys, StepOnceAReleaseUntilTheBoundThenStop)
{
    const RateCase& c = GetParam();
    TestWorld world;
    const double step = c.rate == Rate::Elitism ? 0.01 : 0.001;
    // Taken before the first release, while the rate is still away from its bound.
    const double direction = c.bound > rateOf(world, c.rate) ? 1.0 : -1.0;
    const double other = rateOf(world, otherThan(c.rate));

    for (int i = 1; i <= c.releasesToBound; ++i) {
        // Each release is measured from the value just before it, so the rounding of hundreds of
        // additions does not pile up in the comparison.
        const double before = rateOf(world, c.rate);
        world.keyReleased(c.key);
        ASSERT_NEAR(rateOf(world, c.rate) - before, direction * step, 1e-12) << "release " << i;
    }
    // The value really reached, which may differ from the bound in its last digits. The checks
    // after this one compare with it and not with the bound.
    const double atBound = rateOf(world, c.rate);
    EXPECT_NEAR(atBound, c.bound, 1e-12);
    EXPECT_NE(statusOf(world).find(c.shown), std::string::npos) << statusOf(world);

    for (int i = 0; i < 10; ++i)
        world.keyReleased(c.key);
    // Exact on purpose: a release at the bound must not touch the value, not even by a rounding
    // error.
    EXPECT_EQ(rateOf(world, c.rate), atBound) << "the keys stop at the bound";
    EXPECT_EQ(rateOf(world, otherThan(c.rate)), other);

    // And the other key leads back from there, a step at a time.
    world.keyReleased(opposite(c.key));
    // Reaching the bound must not lock the rate there.
    EXPECT_NEAR(rateOf(world, c.rate), atBound - direction * step, 1e-12);
}

// The counts follow from the starting rates of 0.2 and 0.05: (0.99 - 0.2) / 0.01 = 79 and (0.2 -
// 0.01) / 0.01 = 19 for elitism, (0.05 - 0.001) / 0.001 = 49 and (0.999 - 0.05) / 0.001 = 949 for
// mutation. Another default would need new counts.
INSTANTIATE_TEST_SUITE_P(Keys, WorldRateKeys,
    testing::Values(RateCase{"RightRaisesElitism", sf::Keyboard::Right, Rate::Elitism, 79, 0.99, "Elitism percentage: 99%"},
        RateCase{"LeftLowersElitism", sf::Keyboard::Left, Rate::Elitism, 19, 0.01, "Elitism percentage: 1%"},
        RateCase{"DownLowersMutation", sf::Keyboard::Down, Rate::Mutation, 49, 0.001, "Mutation probability: 0.1%"},
        RateCase{"UpRaisesMutation", sf::Keyboard::Up, Rate::Mutation, 949, 0.999, "Mutation probability: 99.9%"}),
    [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

// The settings panel, the command line and a file can set a rate to its bound exactly: the keys
// compare strictly, so a key that would take it past the bound leaves it there.
TEST(WorldRateKeys, ARateExactlyAtItsBoundStaysThere)
{
    // Uses the key, the rate and the bound of each case; the number of releases plays no part,
    // since the rate is put on the bound directly.
    const RateCase atBounds[] = {{"RightAtElitismTop", sf::Keyboard::Right, Rate::Elitism, 0, 0.99, ""},
        {"LeftAtElitismBottom", sf::Keyboard::Left, Rate::Elitism, 0, 0.01, ""},
        {"UpAtMutationTop", sf::Keyboard::Up, Rate::Mutation, 0, 0.999, ""},
        {"DownAtMutationBottom", sf::Keyboard::Down, Rate::Mutation, 0, 0.001, ""}};
    for (const RateCase& c : atBounds) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        // The conditional below names one of the two fields itself, so the assignment writes into
        // this copy, which is then applied as a whole.
        Rules rules = world.sim.rules();
        (c.rate == Rate::Elitism ? rules.elitismRate : rules.mutationRate) = c.bound;
        world.sim.applyRules(rules);
        world.keyReleased(c.key);
        // Compared exactly, because the bound was set as a literal and no arithmetic may have
        // touched it.
        EXPECT_EQ(rateOf(world, c.rate), c.bound);
    }
}

TEST(WorldKeys, EscapeEndsTheRunOnRelease)
{
    TestWorld world;
    // Set by hand, because the main loop that would otherwise be running is not started here.
    world.running = true;
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape));
    EXPECT_TRUE(world.running);
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape));
    EXPECT_FALSE(world.running);
}

TEST(WorldKeys, PPausesAndResumesTheWorld)
{
    TestWorld world;
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::P));
    EXPECT_FALSE(world.paused) << "on the press";
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::P));
    EXPECT_TRUE(world.paused);
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::P));
    EXPECT_FALSE(world.paused);
}

class WorldKeyListKeys : public testing::TestWithParam<sf::Keyboard::Key> {};

TEST_P(WorldKeyListKeys, ShowAndHideTheKeyList)
{
    TestWorld world;
    // The same key opens the list and closes it again, so each of the two keys has to work both
    // ways by itself.
    world.handleEvent(keyEvent(sf::Event::KeyReleased, GetParam()));
    EXPECT_TRUE(world.panels().keysShown());
    world.handleEvent(keyEvent(sf::Event::KeyReleased, GetParam()));
    EXPECT_FALSE(world.panels().keysShown());
}

INSTANTIATE_TEST_SUITE_P(Keys, WorldKeyListKeys, testing::Values(sf::Keyboard::H, sf::Keyboard::F1));

// Escape closes one thing at a time, the innermost first, and ends the run only with nothing open.
TEST(WorldKeys, EscapeClosesTheKeyListThenTheInspectorThenTheLearningPanelThenQuits)
{
    TestWorld world;
    // The inspector needs a ladybug to show, and a new TestWorld has none.
    world.populate();
    world.running = true;
    // Opened in the order key list, learning panel, inspector, which is not the reverse of the
    // closing order. Escape must follow its fixed ranking and not simply close what was opened
    // last.
    world.panels().toggleKeys();
    world.panels().toggleLearning();
    world.panels().inspect(bugIdsOf(world.sim).front());
    // Sends the release alone, the half of the key stroke that acts.
    const auto escape = [&world] { world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape)); };

    escape();
    EXPECT_FALSE(world.panels().keysShown());
    // One release closes one thing; everything behind it stays open and the run goes on.
    EXPECT_TRUE(world.panels().inspected() && world.panels().learningShown() && world.running);
    escape();
    EXPECT_FALSE(world.panels().inspected());
    EXPECT_TRUE(world.panels().learningShown() && world.running);
    escape();
    EXPECT_FALSE(world.panels().learningShown());
    EXPECT_TRUE(world.running);
    escape();
    EXPECT_FALSE(world.running);
}

TEST(WorldEvents, FocusChangesSetHasFocus)
{
    TestWorld world;
    world.handleEvent(plainEvent(sf::Event::LostFocus));
    EXPECT_FALSE(world.hasFocus);
    // A second loss in a row, to show that the event sets the flag and does not flip it.
    world.handleEvent(plainEvent(sf::Event::LostFocus));
    EXPECT_FALSE(world.hasFocus);
    world.handleEvent(plainEvent(sf::Event::GainedFocus));
    EXPECT_TRUE(world.hasFocus);
}

// Events that must leave the world as it was: the settings that keys and events change.
struct UnchangedCase {
    const char* name;
    // Built in the table below and sent unchanged to a world of its own.
    sf::Event event;
};

TEST(WorldEvents, KeysOutsideTheTablePressesAndOtherEventsChangeNothing)
{
    const UnchangedCase cases[] = {
        // Released keys that the key table does not name.
        {"A released", keyEvent(sf::Event::KeyReleased, sf::Keyboard::A)},
        {"Enter released", keyEvent(sf::Event::KeyReleased, sf::Keyboard::Enter)},
        {"Numpad5 released", keyEvent(sf::Event::KeyReleased, sf::Keyboard::Numpad5)},
        {"LShift released", keyEvent(sf::Event::KeyReleased, sf::Keyboard::LShift)},
        {"Multiply released", keyEvent(sf::Event::KeyReleased, sf::Keyboard::Multiply)},
        {"Divide released", keyEvent(sf::Event::KeyReleased, sf::Keyboard::Divide)},
        {"PageUp released", keyEvent(sf::Event::KeyReleased, sf::Keyboard::PageUp)},
        {"Unknown released", keyEvent(sf::Event::KeyReleased, sf::Keyboard::Unknown)},
        // The table's keys act on their release only.
        {"Space pressed", keyEvent(sf::Event::KeyPressed, sf::Keyboard::Space)},
        {"Add pressed", keyEvent(sf::Event::KeyPressed, sf::Keyboard::Add)},
        {"Subtract pressed", keyEvent(sf::Event::KeyPressed, sf::Keyboard::Subtract)},
        {"Right pressed", keyEvent(sf::Event::KeyPressed, sf::Keyboard::Right)},
        {"Left pressed", keyEvent(sf::Event::KeyPressed, sf::Keyboard::Left)},
        {"Up pressed", keyEvent(sf::Event::KeyPressed, sf::Keyboard::Up)},
        {"Down pressed", keyEvent(sf::Event::KeyPressed, sf::Keyboard::Down)},
        // The window's close request and the events the program has no use for.
        {"Closed", plainEvent(sf::Event::Closed)},
        {"Resized", plainEvent(sf::Event::Resized)},
        {"TextEntered", plainEvent(sf::Event::TextEntered)},
        {"MouseWheelScrolled", plainEvent(sf::Event::MouseWheelScrolled)},
        {"MouseMoved", plainEvent(sf::Event::MouseMoved)},
        {"MouseEntered", plainEvent(sf::Event::MouseEntered)},
        {"MouseLeft", plainEvent(sf::Event::MouseLeft)},
    };
    for (const UnchangedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each event, so a change made by one case cannot show up in the next or
        // be undone by it.
        TestWorld world;
        world.running = true;
        // A speed in the middle of the cycle, so a step up, a step down and a reset to 1 would
        // each be seen.
        world.speed = 4;

        world.handleEvent(c.event);

        // Also covers the Closed event, which handleEvent does not turn into the end of the run.
        EXPECT_TRUE(world.running);
        EXPECT_TRUE(world.hasFocus);
        EXPECT_FALSE(world.paused);
        EXPECT_FALSE(world.panels().keysShown());
        EXPECT_FALSE(world.panels().learningShown());
        EXPECT_FALSE(world.panels().settingsShown());
        EXPECT_EQ(world.speed, 4);
        // The starting rates. They are compared exactly, since a rate nobody touched has no
        // rounding in it.
        EXPECT_EQ(rateOf(world, Rate::Elitism), 0.2);
        EXPECT_EQ(rateOf(world, Rate::Mutation), 0.05);
    }
}

}
