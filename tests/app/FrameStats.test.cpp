/*
 * Checks the figures file that FrameStats writes when an environment variable names one. The
 * object is created from the environment, told about steps, frames and turns, and writes its
 * single line when it is destroyed. One test drives it by hand, one lets World's main loop do so,
 * and one covers the cases in which no object is made.
 */
#include "app/FrameStats.hpp"

#include "app/World.hpp"
#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// VIVARIUM_FRAME_STATS set to a file in a fresh folder while the test runs.
class FrameStatsFile : public testing::Test {
protected:
    // Runs before the test body, so a world built there finds the variable set.
    void SetUp() override { ::setenv(FrameStats::variable, path().c_str(), 1); }
    // The environment belongs to the whole process, so later tests would write figures too if this
    // stayed.
    void TearDown() override { ::unsetenv(FrameStats::variable); }

    std::string path() const { return folder.dir() + "figures.txt"; }

    TempFolder folder;
    std::ostringstream complaints;
};

TEST_F(FrameStatsFile, WritesTheFiguresSoFarWhenItEnds)
{
    {
        const std::unique_ptr<FrameStats> stats = FrameStats::fromEnvironment(complaints);
        ASSERT_TRUE(stats);
        stats->worldStep(0.0625f);
        stats->worldStep(0.1f);
        stats->worldStep(0.03125f);
        stats->frameDrawn();
        // The speed, pause and ladybug count of the last turn are what the line ends with.
        stats->turnEnded(16, true, 3000);
    }
    const std::string text = TempFolder::contentsOf(path());
    // The line starts with the real time that passed, which differs from run to run, so the exact
    // comparison begins after it.
    const std::string figures = text.substr(text.find(" turns="));
    // The sum is kept finer than float: 0.1f is 0.1000000015 in these digits, and the total still
    // carries that tail.
    EXPECT_EQ(figures, " turns=1 frames=1 steps=3 world_seconds=0.1937500015 longest_step=0.1000000015 speed=16 "
                       "paused=1 ladybugs=3000\n");
    // A search from position 0 backwards finds a match at the very start only, so the later
    // world_seconds= cannot satisfy it.
    EXPECT_EQ(text.rfind("seconds=", 0), 0u) << text;
}

TEST_F(FrameStatsFile, CountsTheTurnsAndStepsOfTheMainLoop)
{
    TestWorld world;
    // A pair: with no food the step ends a generation, which breeds in pairs.
    world.addBugAt(100.0f, 100.0f);
    world.addBugAt(200.0f, 100.0f);
    world.sim.addActor(std::make_unique<RunEnder>(world));
    world.ready = true;
    world.run();
    // The loop gives up its figures as it returns, so the file is complete while the world still
    // exists.
    EXPECT_FALSE(world.frameStats);
    const std::string text = TempFolder::contentsOf(path());
    // The spaces at both ends keep steps=1 from matching steps=10.
    EXPECT_NE(text.find(" turns=1 frames=0 steps=1 "), std::string::npos) << text;
    EXPECT_NE(text.find(" speed=1 paused=0 ladybugs=2\n"), std::string::npos) << text;
}

TEST_F(FrameStatsFile, KeepsNoFiguresWithoutTheVariableOrAFileToWrite)
{
    ::unsetenv(FrameStats::variable);
    EXPECT_FALSE(FrameStats::fromEnvironment(complaints));
    ::setenv(FrameStats::variable, "", 1);
    EXPECT_FALSE(FrameStats::fromEnvironment(complaints));

    ::setenv(FrameStats::variable, (folder.dir() + "missing/figures.txt").c_str(), 1);
    EXPECT_FALSE(FrameStats::fromEnvironment(complaints));
    // The three calls share one stream, so a single line means that only the file that could not
    // be opened was worth a complaint.
    EXPECT_EQ(lineCount(complaints.str()), 1);
}

}
