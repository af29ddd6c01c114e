/*
 * Seeds the world first, then passes the counts and field size to the lab's populate as options.
 */
#include "bench/BenchWorld.hpp"

#include "lab/LabRun.hpp"

BenchWorld::BenchWorld(int food, int ladybugs, int hazards, sf::Vector2u size, std::uint32_t seed)
    : world(seed)
{
    LabOptions options;
    options.food = food;
    options.ladybugs = ladybugs;
    options.hazards = hazards;
    options.size = size;
    LabRun::populate(world, options);
}
