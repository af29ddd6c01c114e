#include "options/StartOptions.hpp"

#include "options/OptionValues.hpp"
#include "simulation/Presets.hpp"

Rules StartOptions::rules() const
{
    return {mutation, elitism, receptors, hazardRules};
}

void StartOptions::takeRules(const Rules& rules)
{
    mutation = rules.mutationRate;
    elitism = rules.elitismRate;
    receptors = rules.receptorCoding;
    hazardRules = rules.hazards;
}

namespace {
/// More threads than any machine has cores would only wait on one another.
constexpr long long maxThreads = 1024;
}

void StartOptions::definePreset(OptionParser& parser, StartOptions& options)
{
    parser.value("--preset", "NAME",
        "start from the rules of a preset: design (Vivarium's own) or best\n"
        "(linear receptors, mutation 0.005, elitism 0.8); options given\n"
        "beside it change its rules",
        [&options](std::string_view text) -> std::string {
            const Preset* preset = Presets::named(text);
            if (!preset)
                return "takes " + Presets::names(" or ") + ", not " + OptionParser::quoted(text);
            options.takeRules(preset->rules);
            return {};
        });
}

void StartOptions::defineThreads(OptionParser& parser, StartOptions& options)
{
    parser.value("--threads", "N",
        "threads of the world step; every count gives the same results\n"
        "(default: one per processor core; in a sweep, one per run)",
        OptionValues::count(options.threads, 1, maxThreads, "a whole number from 1 to 1024"));
}

void StartOptions::defineHazardRules(OptionParser& parser, StartOptions& options)
{
    CLI::App& app = parser.app;
    HazardRules& rules = options.hazardRules;
    app.option_defaults()->group("Hazard rules (experiments; the defaults are Vivarium's)");
    parser.value("--hazard-sense", "PX", "hazard receptors read within PX of the hazard (default 100, its reach)",
        OptionValues::hazardRule(rules.senseRange, 0.0, 100000.0, "pixels from 0 to 100000"));
    app.add_flag("--hazard-closeness", rules.closenessCoding,
           "hazard receptors are also scaled by closeness, (PX - d) / PX")
        ->disable_flag_override();
    app.add_flag("--hazard-before-food", rules.onlyBeforeFood,
           "hazard receptors read a hazard only while it is nearer than the food")
        ->disable_flag_override();
    parser.value("--fitness-floor", "WHEN",
        "step: fitness kept at 0 or more after every update (default);\n"
        "end: it may fall below 0, which the roulette counts as 0",
        OptionValues::fitnessFloor(rules.floorEachStep));
    parser.value("--hazard-place", "W", "inside the reach, W x (reach - d) lost a second (default 1)",
        OptionValues::hazardRule(rules.placeWeight, 0.0, 1000.0, "a weight from 0 to 1000"));
    parser.value("--hazard-penalty-reach", "PX",
        "the terms inside the reach apply within PX (default 100, the reach);\n"
        "the drain and the hazard exposure keep the reach",
        OptionValues::hazardRule(rules.penaltyReach, 0.0, 100000.0, "pixels from 0 to 100000"));
    parser.value("--hazard-time", "C", "inside the reach, C more lost a second (default 0)",
        OptionValues::hazardRule(rules.timePenalty, 0.0, 100000.0, "a number from 0 to 100000"));
    parser.value("--hazard-approach", "W",
        "inside the reach, W x the pixels moved towards the hazard lost, as\n"
        "pursuit gains count (default 0; moving away wins them back)",
        OptionValues::hazardRule(rules.approachWeight, 0.0, 1000.0, "a weight from 0 to 1000"));
    parser.value("--hazard-away", "W", "outside the reach, W x the pixels gained away from the hazard (default 1)",
        OptionValues::hazardRule(rules.awayWeight, 0.0, 1000.0, "a weight from 0 to 1000"));
    parser.value("--hazard-away-range", "PX", "... counted only while the hazard is closer than PX (default: anywhere)",
        OptionValues::hazardRule(rules.awayRange, 0.0, 100000.0, "pixels from 0 to 100000"));
}
