#include "ui/NetworkPanel.hpp"

#include "actors/Geometry.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

/// A point `distance` px from `from` in the direction `degrees` clockwise from +x on screen.
sf::Vector2f towards(sf::Vector2f from, double degrees, double distance)
{
    const double radians = degrees * 3.14159265358979 / 180.0;
    return {from.x + static_cast<float>(std::cos(radians) * distance),
            from.y + static_cast<float>(std::sin(radians) * distance)};
}

/// Angles between two directions in degrees, 0..180.
double apart(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// Each label names where its receptor looks: a ladybug heading 75° senses food (or a hazard 50 px
// away) in every direction around it; the labelled input answers exactly to the directions less
// than 120° from the label's axis, and is silent in the others.
TEST(NetworkPanelLabels, NameTheDirectionsEachInputAnswersTo)
{
    constexpr float heading = 75.0f;
    for (std::size_t input = 0; input < NetworkPanel::inputLabels.size(); ++input) {
        const NetworkPanel::InputLabel& label = NetworkPanel::inputLabels[input];
        const bool hazardInput = input >= 3;
        EXPECT_EQ(std::string(label.name).rfind(hazardInput ? "hazard " : "food ", 0), 0u) << label.name;
        for (int relative = 5; relative < 360; relative += 10) {
            TestWorld world;
            SmartBug& bug = world.addBugAt(600.0f, 500.0f);
            bug.heading = heading;
            bug.setRotation(heading);
            const sf::Vector2f at = bug.position;
            // The other kind stays straight ahead, far off, so it feeds none of these inputs.
            const double foodDirection = hazardInput ? heading : heading + relative;
            bug.target = &world.addFoodAt(towards(at, foodDirection, 300.0).x, towards(at, foodDirection, 300.0).y);
            if (hazardInput) {
                const sf::Vector2f danger = towards(at, heading + relative, 50.0);
                bug.hazard = &world.addHazardAt(danger.x, danger.y);
            }
            bug.update(1.0f / 60.0f);
            const bool answers = bug.senses[input] > 0.0;
            EXPECT_EQ(answers, apart(relative, label.axis) < 120.0)
                << label.name << " at " << relative << "° from the heading: " << bug.senses[input];
        }
    }
}

// Output 0 turns the ladybug clockwise on screen, to its right; output 1 the other way.
TEST(NetworkPanelLabels, NameTheWayEachOutputTurns)
{
    EXPECT_EQ(std::string(NetworkPanel::outputLabels[0]), "turn right");
    EXPECT_EQ(std::string(NetworkPanel::outputLabels[1]), "turn left");
    for (const int strong : {0, 1}) {
        TestWorld world;
        SmartBug& bug = world.addBugAt(600.0f, 500.0f);
        bug.target = &world.addFoodAt(900.0f, 500.0f);
        std::fill(bug.genes.begin(), bug.genes.end(), 0.0);
        // The output biases, after the hidden layer's 7 blocks of 7 weights.
        bug.genes[49 + 8 * strong] = 5.0;
        bug.update(0.1f);
        // Clockwise from heading 0 is towards +y, down the screen: to the right of a ladybug heading +x.
        const sf::Vector2f end = bug.position;
        EXPECT_EQ(end.y > 500.0f, strong == 0) << "output " << strong << " strong: " << end.y;
    }
}

} // namespace
