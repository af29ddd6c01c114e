#include "app/World.hpp"

#include "platform/RealLoopClock.hpp"
#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Clock.hpp>

#include <memory>

namespace {

TEST(WorldMainLoop, RunReturnsAtOnceWhenNotReady)
{
    TestWorld world;
    auto recorder = std::make_unique<RunEnder>(world);
    RunEnder& ender = *recorder;
    world.sim.addActor(std::move(recorder));

    world.run();

    EXPECT_FALSE(world.running);
    EXPECT_TRUE(ender.updates.empty());
}

TEST(WorldMainLoop, TheTurnThatEndsTheRunStillStepsTheWorld)
{
    RealLoopClock machineTime;
    TestWorld world(seededStart(), {1920, 1080}, &machineTime);
    auto recorder = std::make_unique<RunEnder>(world);
    RunEnder& ender = *recorder;
    world.sim.addActor(std::move(recorder));
    world.ready = true;
    world.speed = 4;

    const sf::Clock whole;
    world.run();
    const float elapsed = whole.getElapsedTime().asSeconds();

    // The one step covers the turn's real time at four times the speed: within the run's.
    ASSERT_EQ(ender.updates.size(), 1u);
    EXPECT_GE(ender.updates[0], 0.0f);
    EXPECT_LE(ender.updates[0], 4.0f * elapsed);
}

// Each step covers the loop clock's time since the step before, times the speed, and starts
// the clock anew.
TEST(WorldMainLoop, EachStepCoversTheClocksTimeSinceTheLastOneTimesTheSpeed)
{
    TestWorld world;
    const RecordingActor& recorder = addRecorder(world.sim);
    world.speed = 2;

    world.loopClock().advance(sf::milliseconds(30));
    world.step();
    world.loopClock().advance(sf::milliseconds(20));
    world.step();
    world.step();

    ASSERT_EQ(recorder.updates.size(), 3u);
    EXPECT_FLOAT_EQ(recorder.updates[0], 0.06f);
    EXPECT_FLOAT_EQ(recorder.updates[1], 0.04f);
    EXPECT_EQ(recorder.updates[2], 0.0f) << "no time since the step before";
}

}
