#include "app/World.hpp"

#include "simulation/RulesLine.hpp"
#include "simulation/StepWorkers.hpp"

#include <ostream>

void World::applyStart()
{
    // The world step on every core unless told otherwise; any count gives the same world.
    sim.setThreads(start.threads > 0 ? start.threads : StepWorkers::machineCores());
    sim.applyRules(start.rules());
    if (start.respawn)
        pressButtonOf(&World::onRespawnFood);
    // As in the lab, hazards come last, as if the hazard button were pressed at the start.
    for (int i = 0; i < start.hazards; ++i)
        onMoreHazards();
    speed = start.speed;
    if (!start.file.empty()) {
        const Result<std::string> loaded = loadWithRules(start.file);
        assert(loaded);
        notice.show(loaded.value().empty() ? "Population loaded from '" + start.file + "'." : loaded.value(), false,
                    uptime.getElapsedTime());
    }
}

void World::changeRules(const Rules& rules)
{
    const bool recoded = rules.receptorCoding != sim.rules().receptorCoding;
    sim.applyRules(rules);
    if (!recoded)
        return;
    // The same genes steer differently under the other coding: what was learnt is not theirs.
    learning.startOver(sim.generation(), LearningFigures::Restart::recoding);
    notice.show(std::string("Receptor coding now ") + RulesLine::codingName(rules.receptorCoding)
                    + ": genes bred for one coding mean other things under the other, so the learning history starts anew.",
                false, uptime.getElapsedTime());
}
