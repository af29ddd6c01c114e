#include "simulation/Presets.hpp"

namespace {
/// The best breeding rates of the lab's rate sweeps, together with the receptor coding that
/// senses directions without jumps, hazards sensed twice as far as they reach, and each
/// generation judged over three placements: within a tenth of what hand-written ladybugs reach
/// with the same senses and body (docs/frontier.md).
Rules best()
{
    Rules rules;
    rules.mutationRate = 0.005;
    rules.elitismRate = 0.8;
    rules.receptorCoding = LadybugBrain::ReceptorCoding::linear;
    rules.hazards.senseRange = 200.0;
    rules.search.placements = 3.0;
    return rules;
}
}

const std::vector<Preset>& Presets::all()
{
    static const std::vector<Preset> table{
        {"design", "the program's own rules", Rules{}},
        {"best", "linear receptors, mutation 0.5 %, elitism 80 %, hazards sensed at 200 px, 3 placements a generation",
            best()},
    };
    return table;
}

const Preset* Presets::named(std::string_view name)
{
    for (const Preset& preset : all()) {
        if (name == preset.name)
            return &preset;
    }
    return nullptr;
}

const Preset* Presets::matching(const Rules& rules)
{
    for (const Preset& preset : all()) {
        if (preset.rules == rules)
            return &preset;
    }
    return nullptr;
}

std::string Presets::names(std::string_view separator)
{
    std::string text;
    for (const Preset& preset : all()) {
        if (!text.empty())
            text += separator;
        text += preset.name;
    }
    return text;
}
