#include "support/TestWorld.hpp"

#include "platform/Random.hpp"

#include <cstdlib>
#include <memory>
#include <sstream>

TestWorld::TestWorld(std::uint32_t seed, sf::Vector2u size)
{
    Random::seed(seed);
    headlessSize = size;
    // An earlier world may have pointed the class-wide pictures at textures it has destroyed.
    Food::foodTexture = nullptr;
    Hazard::hazardTexture = nullptr;
    SmartBug::initShared(nullptr);
    ga.population = &population;
    theWorld = this;
}

TestWorld::~TestWorld()
{
    theWorld = nullptr;
}

Food& TestWorld::addFoodAt(float x, float y)
{
    auto food = std::make_unique<Food>();
    food->sprite.setPosition(x, y);
    Food& item = *food;
    foodIds.push_back(actors.add(std::move(food)));
    return item;
}

Hazard& TestWorld::addHazardAt(float x, float y, double drainRate)
{
    auto hazard = std::make_unique<Hazard>(drainRate);
    hazard->field = this;
    hazard->sprite.setPosition(x, y);
    Hazard& item = *hazard;
    hazardIds.push_back(actors.add(std::move(hazard)));
    return item;
}

SmartBug& TestWorld::addBugAt(float x, float y, double energy)
{
    auto bug = std::make_unique<SmartBug>();
    bug->sprite.setPosition(x, y);
    bug->energy = energy;
    SmartBug& item = *bug;
    population.push_back(&item);
    bugIds.push_back(actors.add(std::move(bug)));
    return item;
}

bool displayAvailable()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::string simulationState(const World& world)
{
    std::ostringstream text;
    text.precision(17);
    text << world.generation << '\n';
    for (const auto& [id, actor] : world.actors.entries)
        text << id << ' ' << actor->sprite.getPosition().x << ' ' << actor->sprite.getPosition().y << ' '
             << actor->sprite.getRotation() << ' ' << actor->heading << ' ' << actor->visible << '\n';
    for (Chromosome* chromosome : world.population) {
        const SmartBug& bug = World::bugOf(chromosome);
        text << bug.id << ' ' << bug.energy << ' ' << bug.fitness;
        for (const double gene : bug.genes)
            text << ' ' << gene;
        for (const double sensed : bug.senses)
            text << ' ' << sensed;
        text << '\n';
    }
    for (int i = 0; i < 5; ++i)
        text << Random::draw() << ' ';
    return text.str();
}
