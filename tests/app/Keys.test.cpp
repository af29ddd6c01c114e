#include "app/World.hpp"

#include "support/KeyEvents.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

sf::Event plainEvent(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

struct SpeedCase {
    const char* name;
    sf::Keyboard::Key key;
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
    EXPECT_EQ(seen, GetParam().speeds);
}

INSTANTIATE_TEST_SUITE_P(Keys, WorldSpeedKeys,
                         testing::Values(SpeedCase{"Space", sf::Keyboard::Space, {2, 4, 8, 16, 1}},
                                         SpeedCase{"KeypadPlus", sf::Keyboard::Add, {2, 4, 8, 16, 1}},
                                         SpeedCase{"KeypadMinus", sf::Keyboard::Subtract, {16, 8, 4, 2, 1}},
                                         // The main keyboard's + (Shift and =, or = alone) and -.
                                         SpeedCase{"Plus", sf::Keyboard::Equal, {2, 4, 8, 16, 1}},
                                         SpeedCase{"Minus", sf::Keyboard::Hyphen, {16, 8, 4, 2, 1}}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

enum class Rate { Elitism, Mutation };

struct RateCase {
    const char* name;
    sf::Keyboard::Key key;
    Rate rate;
    double start;
    int releasesToBound;
    // What the sum of that many steps gives in doubles (worked out apart from the program).
    double bound;
};

std::ostream& operator<<(std::ostream& out, const RateCase& c)
{
    return out << c.name;
}

double rateOf(const World& world, Rate rate)
{
    return rate == Rate::Elitism ? world.sim.rules().elitismRate : world.sim.rules().mutationRate;
}

/// Puts `rate` in force for the world's simulation.
void setRate(World& world, Rate which, double rate)
{
    Rules rules = world.sim.rules();
    (which == Rate::Elitism ? rules.elitismRate : rules.mutationRate) = rate;
    world.sim.applyRules(rules);
}

class WorldRateKeys : public testing::TestWithParam<RateCase> {};

TEST_P(WorldRateKeys, StepUntilTheBoundThenStop)
{
    const RateCase& c = GetParam();
    TestWorld world;
    setRate(world, Rate::Elitism, 0.2);
    setRate(world, Rate::Mutation, 0.05);
    setRate(world, c.rate, c.start);
    const Rate otherRate = c.rate == Rate::Elitism ? Rate::Mutation : Rate::Elitism;
    const double other = rateOf(world, otherRate);

    for (int i = 0; i < c.releasesToBound - 1; ++i)
        world.keyReleased(c.key);
    const double beforeLast = rateOf(world, c.rate);
    EXPECT_NE(beforeLast, c.bound);

    world.keyReleased(c.key);
    EXPECT_EQ(rateOf(world, c.rate), c.bound);

    for (int i = 0; i < 10; ++i)
        world.keyReleased(c.key);
    EXPECT_EQ(rateOf(world, c.rate), c.bound);
    EXPECT_EQ(rateOf(world, otherRate), other);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WorldRateKeys,
    testing::Values(RateCase{"RightRaisesElitism", sf::Keyboard::Right, Rate::Elitism, 0.2, 79, 0.9900000000000007},
                    RateCase{"LeftLowersElitism", sf::Keyboard::Left, Rate::Elitism, 0.2, 19, 0.009999999999999969},
                    RateCase{"DownLowersMutation", sf::Keyboard::Down, Rate::Mutation, 0.05, 49,
                             0.0009999999999999653},
                    RateCase{"UpRaisesMutation", sf::Keyboard::Up, Rate::Mutation, 0.05, 949, 0.9990000000000008}),
    [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

// The settings panel can set a rate to its bound exactly: the comparisons are strict, so a key
// that would take it past the bound leaves it there.
TEST(WorldRateKeys, ARateExactlyAtItsBoundStaysThere)
{
    const RateCase atBounds[] = {{"RightAtElitismTop", sf::Keyboard::Right, Rate::Elitism, 0.99, 0, 0.99},
                                 {"LeftAtElitismBottom", sf::Keyboard::Left, Rate::Elitism, 0.01, 0, 0.01},
                                 {"UpAtMutationTop", sf::Keyboard::Up, Rate::Mutation, 0.999, 0, 0.999},
                                 {"DownAtMutationBottom", sf::Keyboard::Down, Rate::Mutation, 0.001, 0, 0.001}};
    for (const RateCase& c : atBounds) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        setRate(world, c.rate, c.start);
        world.keyReleased(c.key);
        EXPECT_EQ(rateOf(world, c.rate), c.bound);
    }
}

TEST(WorldKeys, EscapeEndsTheRunOnRelease)
{
    TestWorld world;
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
    world.handleEvent(keyEvent(sf::Event::KeyReleased, GetParam()));
    EXPECT_TRUE(world.showKeys);
    world.handleEvent(keyEvent(sf::Event::KeyReleased, GetParam()));
    EXPECT_FALSE(world.showKeys);
}

INSTANTIATE_TEST_SUITE_P(Keys, WorldKeyListKeys, testing::Values(sf::Keyboard::H, sf::Keyboard::F1));

// Escape closes one thing at a time, the innermost first, and ends the run only with nothing open.
TEST(WorldKeys, EscapeClosesTheKeyListThenTheInspectorThenTheLearningPanelThenQuits)
{
    TestWorld world;
    world.populate();
    world.running = true;
    world.showKeys = true;
    world.showLearning = true;
    world.inspectedBug = bugIdsOf(world.sim).front();
    const auto escape = [&world] { world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape)); };

    escape();
    EXPECT_FALSE(world.showKeys);
    EXPECT_TRUE(world.inspectedBug && world.showLearning && world.running);
    escape();
    EXPECT_FALSE(world.inspectedBug);
    EXPECT_TRUE(world.showLearning && world.running);
    escape();
    EXPECT_FALSE(world.showLearning);
    EXPECT_TRUE(world.running);
    escape();
    EXPECT_FALSE(world.running);
}

TEST(WorldEvents, FocusChangesSetHasFocus)
{
    TestWorld world;
    world.handleEvent(plainEvent(sf::Event::LostFocus));
    EXPECT_FALSE(world.hasFocus);
    world.handleEvent(plainEvent(sf::Event::LostFocus));
    EXPECT_FALSE(world.hasFocus);
    world.handleEvent(plainEvent(sf::Event::GainedFocus));
    EXPECT_TRUE(world.hasFocus);
}

// Events that must leave the world as it was: the settings that keys and events change.
struct UnchangedCase {
    const char* name;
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
        TestWorld world;
        world.running = true;
        world.speed = 4;
        setRate(world, Rate::Elitism, 0.2);
        setRate(world, Rate::Mutation, 0.05);

        world.handleEvent(c.event);

        EXPECT_TRUE(world.running);
        EXPECT_TRUE(world.hasFocus);
        EXPECT_FALSE(world.paused);
        EXPECT_FALSE(world.showKeys);
        EXPECT_FALSE(world.showLearning);
        EXPECT_FALSE(world.showSettings);
        EXPECT_EQ(world.speed, 4);
        EXPECT_EQ(rateOf(world, Rate::Elitism), 0.2);
        EXPECT_EQ(rateOf(world, Rate::Mutation), 0.05);
    }
}

}
