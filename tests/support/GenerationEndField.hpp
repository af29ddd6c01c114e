#pragma once

#include "simulation/Simulation.hpp"

#include <vector>

/// An 800 × 600 field at its generation end, whose next step ends it: five food items (the first,
/// third and fifth eaten), three hazards along the top whose places go to `hazardsAt`, and four
/// ladybugs out of energy with fitness 0.5, 3.25, 2 and 0.25, returned in that order. Rates 0.2
/// and 0.05.
inline std::vector<SmartBug*> fillGenerationEnd(Simulation& world, std::vector<sf::Vector2f>& hazardsAt)
{
    Rules rules = world.rules();
    rules.elitismRate = 0.2;
    rules.mutationRate = 0.05;
    world.applyRules(rules);
    for (int i = 0; i < 5; ++i) {
        Food& item = world.addFoodAt({100.0f + 150.0f * static_cast<float>(i), 300.0f});
        item.eaten = i % 2 == 0;
        item.visible = !item.eaten;
    }
    for (int i = 0; i < 3; ++i)
        hazardsAt.push_back(world.addHazardAt({50.0f + 300.0f * static_cast<float>(i), 50.0f}).position);
    const double fitness[] = {0.5, 3.25, 2.0, 0.25};
    std::vector<SmartBug*> bugs;
    for (int i = 0; i < 4; ++i) {
        bugs.push_back(&world.addBugAt({100.0f + 200.0f * static_cast<float>(i), 500.0f}, 0.0));
        bugs.back()->fitness = fitness[i];
    }
    return bugs;
}
