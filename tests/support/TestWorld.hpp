#pragma once

#include "app/Settings.hpp"
#include "app/World.hpp"
#include "simulation/Simulation.hpp"
#include "support/ManualLoopClock.hpp"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

/// The energy of a ladybug that a test puts in the field: enough for a long way.
constexpr double testBugEnergy = 1000.0;

/// A simulation for one test, with its random source seeded, and the placing commands by
/// coordinates.
class TestSimulation : public Simulation {
public:
    explicit TestSimulation(std::uint32_t seed = 1, sf::Vector2u size = {1920, 1080});

    using Simulation::addBugAt;
    using Simulation::addFoodAt;
    using Simulation::addHazardAt;
    Food& addFoodAt(float x, float y) { return addFoodAt(sf::Vector2f(x, y)); }
    Hazard& addHazardAt(float x, float y, double drainRate = settings::hazardDrainRate)
    {
        return addHazardAt(sf::Vector2f(x, y), drainRate);
    }
    SmartBug& addBugAt(float x, float y, double energy = testBugEnergy) { return addBugAt(sf::Vector2f(x, y), energy); }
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

    Food& addFoodAt(float x, float y) { return sim.addFoodAt({x, y}); }
    Hazard& addHazardAt(float x, float y, double drainRate = settings::hazardDrainRate)
    {
        return sim.addHazardAt({x, y}, drainRate);
    }
    SmartBug& addBugAt(float x, float y, double energy = testBugEnergy) { return sim.addBugAt({x, y}, energy); }
};

/// Brings the simulation to `generation` (below the largest int) as a population file of that
/// generation and no chromosomes does.
void atGeneration(Simulation& simulation, int generation);

/// The ids of the simulation's food items, ladybugs and hazards, in the order it visits them.
std::vector<ActorId> foodIdsOf(const Simulation& simulation);
std::vector<ActorId> bugIdsOf(const Simulation& simulation);
std::vector<ActorId> hazardIdsOf(const Simulation& simulation);

/// True when an X display is at hand; display tests skip themselves without one.
bool displayAvailable();

/// Everything of a simulation that its step reads or writes, to the bit (the generation, every
/// actor's place, turn and visibility, every ladybug's energy, fitness, genes and senses), then
/// the next five draws of its random source, which it leaves to the simulation.
std::string simulationState(const Simulation& simulation);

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
