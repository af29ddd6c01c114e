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
        return actor ? world.actors.idOf(actor) : ActorId(0xffffffffu);
    };
    add(world.generation);
    for (const ActorId id : world.bugIds) {
        const auto& bug = static_cast<const SmartBug&>(*world.actors.find(id));
        add(bug.position);
        add(bug.heading);
        add(bug.energy);
        add(bug.fitness);
        add(idOf(bug.target));
        add(idOf(bug.hazard));
        bytes.append(reinterpret_cast<const char*>(bug.genes.data()), bug.genes.size() * sizeof(double));
    }
    for (const ActorId id : world.foodIds) {
        const auto& food = static_cast<const Food&>(*world.actors.find(id));
        add(food.position);
        add(food.eaten);
    }
    for (const ActorId id : world.hazardIds)
        add(world.actors.find(id)->position);
    return bytes;
}
