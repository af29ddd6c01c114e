/*
 * Advances the world by real time and turns one generation into the next. A turn is split into
 * steps; each step updates the actors, deals with eaten food, then records every ladybug's outcome
 * and picks new targets. When no ladybug with energy finds a target, the step ends by breeding and
 * placing the next generation. Results travel in the shared report, which the next step
 * overwrites, so a caller must use the returned reference before then.
 */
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
        // Steps cut off by the budget are dropped, not carried into the next turn.
        if (!StepPlan::roomForAnother(done, spent.getElapsedTime().asSeconds(), budget))
            break;
        const StepReport& stepped = stepBy(plan.seconds);
        noteReport(stepped);
        if (stepped.autoSave) {
            stepped.writeConsoleReport(std::cout);
            std::cout << std::flush;
        }
        if (frameStats)
            frameStats->worldStep(stepped.seconds);
    }
}

void World::noteReport(const StepReport& stepReport)
{
    if (stepReport.generationEnd)
        learning.add(*stepReport.generationEnd);
}

const StepReport& World::stepBy(float seconds)
{
    // At speed 3, a step of 0.02 seconds moves the world by 0.06.
    const float dt = seconds * static_cast<float>(speed);
    report.start(dt);
    fieldIndex.indexBugs(*this, dt);
    actors.updateAll(dt);
    fieldIndex.dropBugs();

    // Runs before the targets are indexed, so food respawned here can be chosen in this same step.
    forEachFood([this](Food& food) {
        if (!food.eaten)
            return;
        if (respawnFood)
            respawn(food);
        else
            food.visible = false;
    });

    const sf::Vector2u size = fieldSize();
    const float width = static_cast<float>(size.x);
    const float height = static_cast<float>(size.y);
    bool anyTarget = false;
    fieldIndex.indexTargets(*this);
    forEachBug([&](SmartBug& bug) {
        // Until the new target is chosen, the ladybug's still names the food it ate.
        switch (bug.lastUpdate.outcome) {
        case SmartBug::Outcome::Idle:
            break;
        case SmartBug::Outcome::Ate:
            report.meals.push_back({bug.id, bug.target->id, bug.lastUpdate.firstBite});
            break;
        case SmartBug::Outcome::Moved:
            report.moves.push_back({bug.id, bug.lastUpdate.gained, bug.lastUpdate.nearHazard});
            break;
        }
        // A ladybug out of energy keeps its old target and doesn't count towards anyTarget, so it
        // can't hold up the generation's end.
        if (!(bug.energy > 0.0))
            return;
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
    });
    fieldIndex.dropTargets();
    tally.count(report);

    if (!bugIds.empty() && !anyTarget)
        endGeneration();
    return report;
}

void World::endGeneration()
{
    std::vector<double> fitness;
    fitness.reserve(bugIds.size());
    forEachBug([&fitness](const SmartBug& bug) { fitness.push_back(bug.fitness); });
    // Fitness has to be gathered before the reset to 1.0 below; noteReport later passes this
    // record to the learning history.
    const GenerationRecord& ended = report.generationEnd.emplace(tally.finish(generation, fitness));

    // A loaded file may have brought the counter near its end: it stops there rather than overflow.
    if (generation < std::numeric_limits<int>::max())
        ++generation;
    // Tested on the new number: with an interval of 10, the end of generation 9 is the one that
    // saves.
    const bool reportDue = generation % settings::autoSaveInterval == 0;
    if (reportDue) {
        // The report's best is never below a fresh ladybug's fitness.
        bestFitness = std::max(1.0, ended.bestFitness);
        averageFitness = ended.averageFitness;
    }

    ga.epoch();
    if (hideNonElite)
        colourElite();

    // The order matters: food is placed clear of the hazards, then ladybugs clear of the food,
    // which also sets their targets.
    forEachHazard([this](Hazard& hazard) { hazard.sprite.setPosition(randomFieldPoint()); });
    forEachFood([this](Food& food) { respawn(food); });
    const double diagonal = fieldDiagonal();
    forEachBug([&](SmartBug& bug) {
        placeBug(bug);
        bug.fitness = 1.0;
        bug.energy = diagonal;
    });

    // The file holds the newly bred population, while the fitness figures beside it describe the
    // generation just ended. A failed save is only reported; the world goes on.
    if (reportDue) {
        const std::string path = appDir + settings::autoSaveName;
        const std::string error = trySavePopulation(path);
        report.autoSave = StepReport::AutoSave{path, error, generation, population.size(), bestFitness, averageFitness};
    }
    assertInvariants();
}
