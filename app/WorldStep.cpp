#include "app/World.hpp"

#include "app/FrameStats.hpp"
#include "app/Settings.hpp"
#include "app/StepPlan.hpp"

#include <iostream>
#include <limits>

void World::step()
{
    stepTurn(clock.restart().asSeconds());
}

void World::stepTurn(float seconds, double budget)
{
    const StepPlan plan = StepPlan::of(seconds, speed);
    const sf::Clock spent;
    for (int done = 0; done < plan.count; ++done) {
        if (!StepPlan::roomForAnother(done, spent.getElapsedTime().asSeconds(), budget))
            break;
        stepBy(plan.seconds);
        if (frameStats)
            frameStats->worldStep(plan.seconds * static_cast<float>(speed));
    }
}

void World::stepBy(float seconds)
{
    const float dt = seconds * static_cast<float>(speed);
    fieldIndex.indexBugs(*this, dt);
    actors.updateAll(dt);
    fieldIndex.dropBugs();

    for (const ActorId id : foodIds) {
        auto& food = static_cast<Food&>(*actors.find(id));
        if (!food.eaten)
            continue;
        if (respawnFood)
            respawn(food);
        else
            food.visible = false;
    }

    const sf::Vector2u size = fieldSize();
    const float width = static_cast<float>(size.x);
    const float height = static_cast<float>(size.y);
    bool anyTarget = false;
    fieldIndex.indexTargets(*this);
    for (const ActorId id : bugIds) {
        auto& bug = static_cast<SmartBug&>(*actors.find(id));
        if (!(bug.energy > 0.0))
            continue;
        bug.target = fieldIndex.nearestFood(*this, bug);
        bug.hazard = hazardIds.empty() ? nullptr : fieldIndex.nearestHazard(*this, bug);
        // A ladybug that runs out of the window stops at its edge.
        sf::Vector2f position = bug.sprite.getPosition();
        if (position.x < 0.0f)
            position.x = 0.0f;
        else if (position.x > width)
            position.x = width;
        if (position.y < 0.0f)
            position.y = 0.0f;
        else if (position.y > height)
            position.y = height;
        bug.sprite.setPosition(position);
        if (bug.target)
            anyTarget = true;
    }
    fieldIndex.dropTargets();

    if (bugIds.empty() || anyTarget)
        return;
    endGeneration();
}

void World::endGeneration()
{
    if (generationEnding)
        generationEnding();
    // A loaded file may have brought the counter near its end: it stops there rather than overflow.
    if (generation < std::numeric_limits<int>::max())
        ++generation;
    const bool reportDue = generation % settings::autoSaveInterval == 0;

    if (reportDue) {
        bestFitness = 1.0;
        averageFitness = 0.0;
        for (const ActorId id : bugIds) {
            const double fitness = static_cast<SmartBug&>(*actors.find(id)).fitness;
            averageFitness += fitness;
            if (fitness > bestFitness)
                bestFitness = fitness;
        }
        averageFitness /= static_cast<double>(population.size());
    }

    ga.epoch();
    if (hideNonElite)
        colourElite();

    for (const ActorId id : hazardIds)
        actors.find(id)->sprite.setPosition(randomFieldPoint());

    for (const ActorId id : foodIds)
        respawn(static_cast<Food&>(*actors.find(id)));

    const double diagonal = fieldDiagonal();
    for (const ActorId id : bugIds) {
        auto& bug = static_cast<SmartBug&>(*actors.find(id));
        placeBug(bug);
        bug.fitness = 1.0;
        bug.energy = diagonal;
    }

    if (reportDue) {
        savePopulation(appDir + settings::autoSaveName);
        std::cout << "---\nPopulation automatically saved on 'auto.txt' file.\nGeneration:" << generation
                  << "\nSize: " << population.size() << "\nBest fitness: " << bestFitness
                  << "\t\tAverage fitness: " << averageFitness << "\n---" << std::flush;
    }
}
