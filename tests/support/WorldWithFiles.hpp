#pragma once

#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

/// A world of 20 ladybugs at generation 5 whose files go to a folder of its own.
class WorldWithFiles : public testing::Test {
protected:
    /// The world started as `start` asks.
    explicit WorldWithFiles(const ProgramStart& start = seededStart(11))
        : world(start)
    {
    }

    void SetUp() override
    {
        world.sim.addBugs(10);
        atGeneration(world.sim, 5);
        world.appDir = folder.dir();
    }

    std::string pathOf(const std::string& name) const { return folder.dir() + name; }

    void writeFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(pathOf(name), std::ios::binary) << text;
    }

    TempFolder folder;
    TestWorld world;
};
