#include "support/TestWorld.hpp"

#include <cstdlib>
#include <memory>
#include <sstream>

Food& addFoodAt(Simulation& simulation, float x, float y)
{
    auto food = std::make_unique<Food>();
    food->position = {x, y};
    Food& item = *food;
    simulation.foodIds.push_back(simulation.actors.add(std::move(food)));
    return item;
}

Hazard& addHazardAt(Simulation& simulation, float x, float y, double drainRate)
{
    auto hazard = std::make_unique<Hazard>(drainRate);
    hazard->field = &simulation;
    hazard->position = {x, y};
    Hazard& item = *hazard;
    simulation.hazardIds.push_back(simulation.actors.add(std::move(hazard)));
    return item;
}

SmartBug& addBugAt(Simulation& simulation, float x, float y, double energy)
{
    auto bug = std::make_unique<SmartBug>(simulation.shared, simulation.random);
    bug->position = {x, y};
    bug->energy = energy;
    SmartBug& item = *bug;
    simulation.population.push_back(&item);
    simulation.bugIds.push_back(simulation.actors.add(std::move(bug)));
    return item;
}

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

TestWorld::TestWorld(const ProgramStart& start, sf::Vector2u size, LoopClock* clock)
    : World(start, {typed, printed, complaints}, clock ? *clock : manualClock)
{
    sim.size = size;
}

void TestWorld::type(const std::string& text)
{
    typed.clear();
    typed.str(text);
}

void TestWorld::clearConsole()
{
    printed.str({});
    complaints.str({});
}

bool displayAvailable()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::string simulationState(Simulation& simulation)
{
    std::ostringstream text;
    text.precision(17);
    text << simulation.generation << '\n';
    for (const auto& [id, actor] : simulation.actors.entries)
        text << id << ' ' << actor->position.x << ' ' << actor->position.y << ' '
             << actor->rotation() << ' ' << actor->heading << ' ' << actor->visible << '\n';
    for (Chromosome* chromosome : simulation.population) {
        const SmartBug& bug = Simulation::bugOf(chromosome);
        text << bug.id << ' ' << bug.energy << ' ' << bug.fitness;
        for (const double gene : bug.genes)
            text << ' ' << gene;
        for (const double sensed : bug.senses)
            text << ' ' << sensed;
        text << '\n';
    }
    for (int i = 0; i < 5; ++i)
        text << simulation.random.draw() << ' ';
    return text.str();
}
