#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Clock.hpp>

#include <memory>

namespace {

TEST(WorldMainLoop, ANewWorldStartsAsDocumented)
{
    TestWorld world;
    EXPECT_TRUE(world.appDir.empty());
    EXPECT_FALSE(world.ready);
    EXPECT_FALSE(world.running);
    EXPECT_TRUE(world.hasFocus);
    EXPECT_FALSE(world.hideNonElite);
    EXPECT_FALSE(world.showLearning);
    EXPECT_FALSE(world.inspectedBug);
    EXPECT_TRUE(world.learning.records().empty());
    EXPECT_FALSE(world.paused);
    EXPECT_FALSE(world.sim.respawnFood);
    EXPECT_EQ(world.speed, 1);
    EXPECT_FALSE(world.window.has_value());
    EXPECT_TRUE(world.sim.actors.entries.empty());
    EXPECT_EQ(world.sim.actors.nextId, 0u);
    EXPECT_TRUE(world.buttons.empty());
    EXPECT_TRUE(world.sim.foodIds.empty() && world.sim.bugIds.empty() && world.sim.hazardIds.empty());
    // The simulation breeds its own population at the starting rates from the first.
    EXPECT_EQ(world.sim.ga.mutationRate, 0.05);
    EXPECT_EQ(world.sim.ga.elitismRate, 0.2);
    EXPECT_EQ(world.sim.ga.population, &world.sim.population);
    EXPECT_EQ(world.sim.ga.random, &world.sim.random);
    EXPECT_TRUE(world.sim.population.empty());
    EXPECT_EQ(world.sim.generation, 0);
    // The console dialogues, as designed; only a program without a terminal asks in the window.
    EXPECT_FALSE(world.dialoguesInWindow);
    EXPECT_FALSE(world.fileNameBox.has_value());
    EXPECT_TRUE(world.keysOfTheBox.none());
}

TEST(WorldMainLoop, RunReturnsAtOnceWhenNotReady)
{
    TestWorld world;
    auto recorder = std::make_unique<RunEnder>(world);
    RunEnder& ender = *recorder;
    world.sim.actors.add(std::move(recorder));

    world.run();

    EXPECT_FALSE(world.running);
    EXPECT_TRUE(ender.updates.empty());
}

TEST(WorldMainLoop, TheTurnThatEndsTheRunStillStepsTheWorld)
{
    TestWorld world;
    auto recorder = std::make_unique<RunEnder>(world);
    RunEnder& ender = *recorder;
    world.sim.actors.add(std::move(recorder));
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
