#pragma once

#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

/// The program's whole set-up on the test's display: its window, its toolbar, its pictures (the
/// build puts an Images folder beside the test program) and its font. Without a display the test
/// skips itself; a subclass's SetUp calls this one first and returns when it skipped.
class SetUpWorldTest : public testing::Test {
protected:
    /// The program started as `start` asks.
    explicit SetUpWorldTest(const ProgramStart& start = seededStart())
        : world(start)
    {
    }

    void SetUp() override
    {
        if (!displayAvailable())
            GTEST_SKIP() << "needs an X display";
        world.setup();
        keepGraphicsDriverLoaded();
    }

    TestWorld world;
};
