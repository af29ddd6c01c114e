#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(WorldMainLoop, ANewWorldStartsAsDocumented)
{
    World world;
    EXPECT_TRUE(world.appDir.empty());
    EXPECT_FALSE(world.ready);
    EXPECT_FALSE(world.running);
    EXPECT_TRUE(world.hasFocus);
    EXPECT_FALSE(world.hideNonElite);
    EXPECT_FALSE(world.showLearning);
    EXPECT_FALSE(world.inspectedBug);
    EXPECT_TRUE(world.learning.records().empty());
    EXPECT_FALSE(world.paused);
    EXPECT_FALSE(world.respawnFood);
    EXPECT_EQ(world.speed, 1);
    EXPECT_FALSE(world.window.has_value());
    EXPECT_TRUE(world.actors.entries.empty());
    EXPECT_EQ(world.actors.nextId, 0u);
    EXPECT_TRUE(world.buttons.entries.empty());
    EXPECT_TRUE(world.foodIds.empty() && world.bugIds.empty() && world.hazardIds.empty() && world.buttonIds.empty());
    EXPECT_EQ(world.ga.mutationRate, 0.01);
    EXPECT_EQ(world.ga.elitismRate, 0.1);
    EXPECT_EQ(world.ga.population, nullptr);
    EXPECT_TRUE(world.population.empty());
    EXPECT_EQ(world.generation, 0);
    // The console dialogues, as designed; only a program without a terminal asks in the window.
    EXPECT_FALSE(world.dialoguesInWindow);
    EXPECT_FALSE(world.fileNameBox.has_value());
    EXPECT_TRUE(world.keysOfTheBox.none());
}

TEST(WorldMainLoop, RunReturnsAtOnceWhenNotReady)
{
    TestWorld world;
    auto recorder = std::make_unique<RunEnder>();
    RunEnder& ender = *recorder;
    world.actors.add(std::move(recorder));

    world.run();

    EXPECT_FALSE(world.running);
    EXPECT_TRUE(ender.updates.empty());
}

TEST(WorldMainLoop, TheTurnThatEndsTheRunStillStepsTheWorld)
{
    TestWorld world;
    auto recorder = std::make_unique<RunEnder>();
    RunEnder& ender = *recorder;
    world.actors.add(std::move(recorder));
    world.ready = true;

    world.run();

    ASSERT_EQ(ender.updates.size(), 1u);
    EXPECT_GE(ender.updates[0], 0.0f);
}

}
