/*
 * Checks that a hazard's update takes its drain rate times the elapsed seconds from the energy of
 * each ladybug closer than 100 px. The tests place hazards and ladybugs in a simulated world,
 * update the hazards directly and compare the energies left with hand-worked values. Energy may
 * fall below zero, and the drains of overlapping hazards add up.
 */
#include "actors/Hazard.hpp"

#include "actors/SmartBug.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

class HazardTest : public ::testing::Test {
protected:
    TestSimulation world;
};

} // namespace

TEST_F(HazardTest, NewHazardKeepsItsDrainRateUnturnedAtTheOriginInNoField)
{
    const Hazard hazard(2.5);
    EXPECT_EQ(hazard.drainRate, 2.5);
    EXPECT_TRUE(hazard.visible);
    EXPECT_EQ(hazard.heading, 0.0f);
    EXPECT_EQ(hazard.rotation(), 0.0f);
    EXPECT_EQ(hazard.position, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(hazard.field, nullptr);
}

TEST_F(HazardTest, DrainsEveryLadybugStrictlyWithinReach)
{
    Hazard& hazard = world.addHazardAt(500.0f, 500.0f, 10.0);
    // The diagonal places straddle the edge: 70.6 × √2 is about 99.84 px, 70.8 × √2 about 100.13
    // px.
    struct Case {
        const char* what;
        sf::Vector2f at;
        double energy;
        double expected;
    };
    // Seconds 0.5 at 10 per second: 5 from every ladybug closer than 100 px.
    const Case cases[] = {
        {"99.9 px right", {599.9f, 500.0f}, 1000.0, 995.0},
        {"exactly 100 px right", {600.0f, 500.0f}, 1000.0, 1000.0},
        {"exactly 100 px above", {500.0f, 400.0f}, 1000.0, 1000.0},
        {"99.9 px diagonally", {570.6f, 570.6f}, 1000.0, 995.0},
        {"beyond reach diagonally", {570.8f, 570.8f}, 1000.0, 1000.0},
        {"on the hazard", {500.0f, 500.0f}, 1000.0, 995.0},
        {"exhausted", {550.0f, 500.0f}, 0.0, -5.0},
        {"already below zero", {450.0f, 500.0f}, -3.0, -8.0},
    };
    // Kept in the order of the cases, so one index serves both.
    std::vector<SmartBug*> bugs;
    for (const Case& c : cases)
        bugs.push_back(&world.addBugAt(c.at.x, c.at.y, c.energy));

    hazard.update(0.5f);
    for (std::size_t i = 0; i < bugs.size(); ++i)
        EXPECT_DOUBLE_EQ(bugs[i]->energy, cases[i].expected) << cases[i].what;
}

TEST_F(HazardTest, EachHazardDrainsByItsOwnRate)
{
    Hazard* hazards[] = {&world.addHazardAt(500.0f, 500.0f, 10.0), &world.addHazardAt(560.0f, 500.0f, 10.0),
                         &world.addHazardAt(900.0f, 500.0f, 2.5)};
    // 30 px from both fast hazards, so it loses 5. The next is near the slow hazard alone and
    // loses 0.625; the last is 60 px from the first hazard but 120 px from the second, and loses
    // 2.5.
    SmartBug& between = world.addBugAt(530.0f, 500.0f, 100.0);
    SmartBug& nearSlow = world.addBugAt(880.0f, 500.0f, 100.0);
    SmartBug& nearOne = world.addBugAt(440.0f, 500.0f, 100.0);

    for (Hazard* hazard : hazards)
        hazard->update(0.25f);
    EXPECT_DOUBLE_EQ(between.energy, 100.0 - 2 * 0.25 * 10.0);
    EXPECT_DOUBLE_EQ(nearSlow.energy, 100.0 - 0.25 * 2.5);
    EXPECT_DOUBLE_EQ(nearOne.energy, 100.0 - 0.25 * 10.0);
}
