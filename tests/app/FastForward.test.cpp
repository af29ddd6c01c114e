/*
 * Checks how the program runs the world faster than the clock or a single step at a time.
 * FastForward is tested alone first: given the time of the last frame and whether input came
 * since, it says if a new frame is due. The World tests then switch max speed by key and by
 * settings request, and run fixed steps through the main loop, stepFixed, the period key and the N
 * key. Those steps have the same length whatever the speed, which is why the tests set a high
 * speed and still expect settings::fixedStep.
 */
#include "app/FastForward.hpp"
#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/GenerationEndField.hpp"
#include "support/KeyEvents.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

struct PaceCase {
    const char* name;
    /// Microseconds since the last frame, or negative for none drawn yet.
    sf::Int64 sinceFrame;
    bool inputCame;
    bool due;
};

std::ostream& operator<<(std::ostream& out, const PaceCase& c)
{
    return out << c.name;
}

class FastForwardFrames : public testing::TestWithParam<PaceCase> {};

TEST_P(FastForwardFrames, ComeEveryQuarterSecondOrSoonAfterAnEvent)
{
    const PaceCase& c = GetParam();
    FastForward pacer;
    // Any moment well after zero will do; the cases count from it.
    const sf::Time drawn = sf::seconds(10.0f);
    if (c.sinceFrame >= 0)
        pacer.frameDrawn(drawn);
    // Input has to be reported after the frame, because drawing a frame clears what was reported
    // before it.
    if (c.inputCame)
        pacer.inputCame();
    // The case with no frame has -1 here, which the maximum turns into 0. The type is spelled out
    // because the literal 0 is an int and would not match sf::Int64.
    EXPECT_EQ(pacer.frameDue(drawn + sf::microseconds(std::max<sf::Int64>(c.sinceFrame, 0))), c.due);
}

// Each gap is tried one microsecond short and then exactly, so a frame is due from the gap itself
// on. Input swaps the long gap for the short one but does not lift the wait altogether.
INSTANTIATE_TEST_SUITE_P(FastForward, FastForwardFrames,
    testing::Values(PaceCase{"FirstFrame", -1, false, true}, PaceCase{"JustDrawn", 0, false, false},
        PaceCase{"JustUnderAQuarter", FastForward::frameGapMicroseconds - 1, false, false},
        PaceCase{"AQuarterOn", FastForward::frameGapMicroseconds, false, true},
        PaceCase{"AnEventJustAfterAFrame", FastForward::answerGapMicroseconds - 1, true, false},
        PaceCase{"AnEventAThirtiethOn", FastForward::answerGapMicroseconds, true, true}),
    [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

TEST(FastForward, AFrameForgetsTheEventsBeforeIt)
{
    FastForward pacer;
    pacer.inputCame();
    pacer.frameDrawn(sf::seconds(1.0f));
    // This moment would be due if the input still counted, as the last case of the table above
    // shows.
    EXPECT_FALSE(pacer.frameDue(sf::seconds(1.0f) + sf::microseconds(FastForward::answerGapMicroseconds)));
}

TEST(WorldMaxSpeed, MTogglesItAndTheSpeedKeysLeaveItFromTheSpeedBefore)
{
    TestWorld world;
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Space));
    ASSERT_EQ(world.speed, 2);
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::M));
    EXPECT_TRUE(world.maxSpeed);
    EXPECT_TRUE(world.settingsState().maxSpeed);
    EXPECT_EQ(world.speed, 2) << "kept for when max ends";
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::M));
    EXPECT_FALSE(world.maxSpeed);
    EXPECT_EQ(world.speed, 2);

    // The two rounds build on each other. From speed 2, the plus key leaves max at 4; from that 4,
    // the minus key leaves it at 2. So a speed key both ends max and takes its usual step from the
    // kept speed.
    for (const auto& [key, after] : {std::pair{sf::Keyboard::Add, 4}, std::pair{sf::Keyboard::Hyphen, 2}}) {
        world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::M));
        ASSERT_TRUE(world.maxSpeed);
        world.handleEvent(keyEvent(sf::Event::KeyReleased, key));
        EXPECT_FALSE(world.maxSpeed);
        EXPECT_EQ(world.speed, after);
    }
}

TEST(WorldMaxSpeed, TheSettingsWindowSetsItAndASpeedThereEndsIt)
{
    TestWorld world;
    SettingsRequest max;
    max.maxSpeed = true;
    world.applySettings(max);
    EXPECT_TRUE(world.maxSpeed);
    SettingsRequest eight;
    // Ending max and choosing a speed travel in one request, and both must take effect.
    eight.maxSpeed = false;
    eight.speed = 8;
    world.applySettings(eight);
    EXPECT_FALSE(world.maxSpeed);
    EXPECT_EQ(world.speed, 8);
}

// A turn at max runs steps of a sixtieth of a second of world time, whatever the speed and however
// little the loop's clock moved.
TEST(WorldMaxSpeed, ATurnRunsFixedStepsWhateverTheSpeedAndTheClock)
{
    TestWorld world;
    auto ender = std::make_unique<RunEnder>(world);
    // The reference is taken before the pointer is moved away. The move hands over ownership only,
    // so the actor stays at the same address.
    const RunEnder& ran = *ender;
    world.sim.addActor(std::move(ender));
    world.ready = true;
    world.speed = 16;
    world.maxSpeed = true;

    // Returns only once the run has ended, which is the added actor's part.
    world.run();

    // Without this the loop below would pass on a run that made no step at all.
    ASSERT_FALSE(ran.updates.empty());
    for (const float seconds : ran.updates)
        EXPECT_EQ(seconds, settings::fixedStep);
}

TEST(WorldMaxSpeed, StepFixedRunsOneStepOnANoBudgetAndStopsAtAGenerationEnd)
{
    TestWorld world;
    const RecordingActor& recorder = addRecorder(world.sim);
    world.speed = 4;
    // A budget of nothing still gives one step, so a slow machine keeps moving. The result is
    // false because that step ended no generation.
    EXPECT_FALSE(world.stepFixed(0.0));
    ASSERT_EQ(recorder.updates.size(), 1u);
    EXPECT_EQ(recorder.updates[0], settings::fixedStep);

    std::vector<sf::Vector2f> hazards;
    // Prepares the world so that its next step ends the generation.
    fillGenerationEnd(world.sim, hazards);
    // The budget has room for many steps, yet the call stops after the one that ends the
    // generation and reports it with true. The next generation has not begun to run when the
    // caller gets control back.
    EXPECT_TRUE(world.stepFixed(10.0, true));
    EXPECT_EQ(recorder.updates.size(), 2u) << "the generation's last step was the first";
    EXPECT_EQ(world.sim.generation(), 1);
}

TEST(WorldSingleStep, APeriodWhilePausedRunsOneFixedStepAndStaysPaused)
{
    TestWorld world;
    const RecordingActor& recorder = addRecorder(world.sim);
    // A high speed, to show that a single step is not multiplied by it.
    world.speed = 16;
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Period));
    EXPECT_TRUE(recorder.updates.empty()) << "a running world takes no single step";

    world.onPlayPause();
    for (int i = 1; i <= 3; ++i) {
        world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Period));
        // One more update for each release, neither none nor several. It also has to hold before
        // back() is called, which needs a filled vector.
        ASSERT_EQ(recorder.updates.size(), static_cast<std::size_t>(i));
        EXPECT_EQ(recorder.updates.back(), settings::fixedStep);
        EXPECT_TRUE(world.paused);
    }
}

// N runs the paused world to its generation's end, a turn's budget at a time, as a world stepped
// by the same fixed steps ends it; it stays paused. P ends the run to the end.
TEST(WorldSingleStep, NRunsThePausedWorldToItsGenerationsEnd)
{
    TestWorld world(5);
    world.populate();
    // Same seed as the world, so this simulation serves as the reference for both the number of
    // steps and the final state.
    TestSimulation same(5);
    same.populate();
    int steps = 0;
    // The body runs before the test, so the step that ends the generation is counted too. The
    // limit keeps a generation that does not end from hanging the test.
    do {
        ++steps;
    } while (!same.step(settings::fixedStep).generationEnd && steps < 1000000);
    // A generation of one step would not show that the run is spread over several turns.
    ASSERT_GT(steps, 1);

    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::N));
    EXPECT_FALSE(world.finishingGeneration()) << "a running world ends its generation by itself";
    world.onPlayPause();
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::N));
    ASSERT_TRUE(world.finishingGeneration());
    // With no budget, each turn runs one step.
    int turns = 0;
    while (world.finishingGeneration() && turns < 1000000) {
        world.finishGeneration(0.0);
        ++turns;
    }
    // One step a turn, so the turns match the reference's steps, the ending one included.
    EXPECT_EQ(turns, steps);
    EXPECT_EQ(world.sim.generation(), 1);
    EXPECT_TRUE(world.paused);
    // Cutting the generation into turns must leave no trace in the simulation.
    EXPECT_EQ(simulationState(world.sim), simulationState(same));

    // A second run, broken off after one step: the generation number stays at 1 because the new
    // generation did not reach its end.
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::N));
    world.finishGeneration(0.0);
    ASSERT_TRUE(world.finishingGeneration());
    world.onPlayPause();
    EXPECT_FALSE(world.finishingGeneration());
    EXPECT_EQ(world.sim.generation(), 1);
}

} // namespace
