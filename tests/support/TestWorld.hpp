#pragma once

#include "app/Settings.hpp"
#include "app/World.hpp"
#include "simulation/Simulation.hpp"
#include "support/ManualLoopClock.hpp"

#include <cstdint>
#include <sstream>
#include <string>

/// Adds an unplaced food item at (x, y) to the simulation and returns it.
Food& addFoodAt(Simulation& simulation, float x, float y);
/// Adds a hazard at (x, y) draining `drainRate` energy per second and returns it.
Hazard& addHazardAt(Simulation& simulation, float x, float y, double drainRate = settings::hazardDrainRate);
/// Adds a ladybug at (x, y), with energy, to the population and returns it.
SmartBug& addBugAt(Simulation& simulation, float x, float y, double energy = 1000.0);

/// A simulation for one test, with its random source seeded.
class TestSimulation : public Simulation {
public:
    explicit TestSimulation(std::uint32_t seed = 1, sf::Vector2u size = {1920, 1080});

    Food& addFoodAt(float x, float y) { return ::addFoodAt(*this, x, y); }
    Hazard& addHazardAt(float x, float y, double drainRate = settings::hazardDrainRate)
    {
        return ::addHazardAt(*this, x, y, drainRate);
    }
    SmartBug& addBugAt(float x, float y, double energy = 1000.0) { return ::addBugAt(*this, x, y, energy); }
};

/// The console of a test's program: what it reads, prints and complains about, in strings; and
/// the clock of its main loop, which moves when the test advances it.
struct TestConsole {
    std::istringstream typed;
    std::ostringstream printed;
    std::ostringstream complaints;
    ManualLoopClock manualClock;
};

/// The start of a test's program: as the program starts without options, with its random source
/// seeded by `seed`.
ProgramStart seededStart(std::uint32_t seed = 1);

/// The window program for one test, made as the program makes it but without a window until its
/// `setup`: its console in strings, its main loop on a clock that the test moves (`loopClock`).
class TestWorld : private TestConsole, public World {
public:
    explicit TestWorld(std::uint32_t seed = 1, sf::Vector2u size = {1920, 1080});
    /// A program started as `start` asks, its field `size` until a window gives it another; its
    /// main loop timed by `clock` (a real one) instead of the test's.
    explicit TestWorld(const ProgramStart& start, sf::Vector2u size = {1920, 1080}, LoopClock* clock = nullptr);

    /// The clock of the main loop, unless the world was given another.
    ManualLoopClock& loopClock() { return manualClock; }

    /// Gives the console dialogues `text` to read, from its start.
    void type(const std::string& text);
    /// What the program printed on its console, and its failure lines.
    std::string printedText() const { return printed.str(); }
    std::string errorText() const { return complaints.str(); }
    /// Forgets what was printed and said so far.
    void clearConsole();

    Food& addFoodAt(float x, float y) { return ::addFoodAt(sim, x, y); }
    Hazard& addHazardAt(float x, float y, double drainRate = settings::hazardDrainRate)
    {
        return ::addHazardAt(sim, x, y, drainRate);
    }
    SmartBug& addBugAt(float x, float y, double energy = 1000.0) { return ::addBugAt(sim, x, y, energy); }
};

/// True when an X display is at hand; display tests skip themselves without one.
bool displayAvailable();

/// Everything of a simulation that its step reads or writes, to the bit (the generation, every
/// actor's place, turn and visibility, every ladybug's energy, fitness, genes and senses), then
/// the next five draws of its random source, which it takes.
std::string simulationState(Simulation& simulation);

/// An actor that notes the time step of every update it gets and ends the program's run from
/// inside the world step, as Escape does from the event handling.
class RunEnder : public Actor {
public:
    explicit RunEnder(World& world)
        : world(world)
    {
    }

    std::vector<float> updates;

    void update(float seconds) override
    {
        updates.push_back(seconds);
        world.running = false;
    }

private:
    World& world;
};
