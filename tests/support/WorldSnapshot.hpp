#pragma once

#include "simulation/Simulation.hpp"

#include <string>

/// Everything of a simulation that a step can change, bit for bit, with the ids of the ladybugs'
/// targets and hazards.
inline std::string snapshot(const Simulation& world)
{
    std::string bytes;
    const auto add = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    const auto idOf = [&world](const Actor* actor) {
        return actor ? world.actors().idOf(actor) : ActorId(0xffffffffu);
    };
    add(world.generation());
    world.forEachBug([&](const SmartBug& bug) {
        add(bug.position);
        add(bug.heading);
        add(bug.energy);
        add(bug.fitness);
        add(idOf(bug.target));
        add(idOf(bug.hazard));
        bytes.append(reinterpret_cast<const char*>(bug.genes.data()), bug.genes.size() * sizeof(double));
    });
    world.forEachFood([&](const Food& food) {
        add(food.position);
        add(food.eaten);
    });
    world.forEachHazard([&](const Hazard& hazard) { add(hazard.position); });
    return bytes;
}
