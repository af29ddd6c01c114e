#pragma once

#include "app/Settings.hpp"
#include "app/World.hpp"

#include <cstdint>
#include <string>

/// A world without a window for one test: `theWorld` points at it while it lives, the random
/// source is seeded, and the ladybugs' shared network exists (with no picture).
class TestWorld : public World {
public:
    explicit TestWorld(std::uint32_t seed = 1, sf::Vector2u size = {1920, 1080});
    ~TestWorld();

    /// Adds an unplaced food item at (x, y) and returns it.
    Food& addFoodAt(float x, float y);
    /// Adds a hazard at (x, y) draining `drainRate` energy per second and returns it.
    Hazard& addHazardAt(float x, float y, double drainRate = settings::hazardDrainRate);
    /// Adds a ladybug at (x, y), with energy, to the population and returns it.
    SmartBug& addBugAt(float x, float y, double energy = 1000.0);
};

/// True when an X display is at hand; display tests skip themselves without one.
bool displayAvailable();

/// Everything of a world that its step reads or writes, to the bit (the generation, every actor's
/// place, turn and visibility, every ladybug's energy, fitness, genes and senses), then the next
/// five draws of the random source, which it takes.
std::string simulationState(const World& world);
