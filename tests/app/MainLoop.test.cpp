#include "app/World.hpp"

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
    TestWorld world;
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

}
