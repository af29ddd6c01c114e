/*
 * Builds seeded simulations and a window program whose console is string streams, and reads their
 * state back for tests to compare. A test types input before the program reads it, then looks at
 * the captured output. The state text lets two runs be compared with one string comparison.
 */
#include "support/TestWorld.hpp"

#include <cassert>
#include <cstdlib>
#include <sstream>

TestSimulation::TestSimulation(std::uint32_t seed, sf::Vector2u size)
    : Simulation(seed, size)
{
}

ProgramStart seededStart(std::uint32_t seed)
{
    ProgramStart start;
    start.options.seed = seed;
    return start;
}

TestWorld::TestWorld(std::uint32_t seed, sf::Vector2u size)
    : TestWorld(seededStart(seed), size)
{
}

// TestConsole is the first base, so its streams and clock exist before World is given them and
// outlive it.
TestWorld::TestWorld(const ProgramStart& start, sf::Vector2u size, LoopClock* clock)
    : World(start, {typed, printed, complaints}, clock ? *clock : manualClock)
{
    sim.setFieldSize(size);
}

void TestWorld::type(const std::string& text)
{
    // Replacing the text does not reset the stream's end-of-file or fail flags; left set by an
    // earlier read, they would make the next one fail.
    typed.clear();
    typed.str(text);
}

void TestWorld::clearConsole()
{
    printed.str({});
    complaints.str({});
}

void atGeneration(Simulation& simulation, int generation)
{
    PopulationContents contents;
    contents.generation = generation;
    // Applied outside the assert, which vanishes under NDEBUG and would take the call with it.
    const Result<> applied = simulation.applyPopulation(contents, "");
    assert(applied);
    static_cast<void>(applied);
}

std::vector<ActorId> foodIdsOf(const Simulation& simulation)
{
    std::vector<ActorId> ids;
    simulation.forEachFood([&ids](const Food& item) { ids.push_back(item.id); });
    return ids;
}

std::vector<ActorId> bugIdsOf(const Simulation& simulation)
{
    std::vector<ActorId> ids;
    simulation.forEachBug([&ids](const SmartBug& bug) { ids.push_back(bug.id); });
    return ids;
}

std::vector<ActorId> hazardIdsOf(const Simulation& simulation)
{
    std::vector<ActorId> ids;
    simulation.forEachHazard([&ids](const Hazard& hazard) { ids.push_back(hazard.id); });
    return ids;
}

bool displayAvailable()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::string simulationState(const Simulation& simulation)
{
    std::ostringstream text;
    // Seventeen significant digits tell any two different doubles apart, where the default six
    // would hide small differences.
    text.precision(17);
    text << simulation.generation() << '\n';
    for (const auto& [id, actor] : simulation.actors().entries)
        text << id << ' ' << actor->position.x << ' ' << actor->position.y << ' '
             << actor->rotation() << ' ' << actor->heading << ' ' << actor->visible << '\n';
    for (const SmartBug& bug : simulation.population()) {
        text << bug.id << ' ' << bug.energy << ' ' << bug.fitness;
        for (const double gene : bug.genes)
            text << ' ' << gene;
        for (const double sensed : bug.senses)
            text << ' ' << sensed;
        text << '\n';
    }
    // The draws advance this copy, so taking the state does not change what the simulation draws
    // next.
    Random next = simulation.randomSource();
    for (int i = 0; i < 5; ++i)
        text << next.draw() << ' ';
    return text.str();
}
