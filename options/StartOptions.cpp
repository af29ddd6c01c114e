/*
 * Binds command-line options to the fields of a StartOptions and carries those fields to and from
 * a world's Rules. The define functions give the parser references into `options`, filled in when
 * it parses, so that object must outlive the parsing. The loops over RuleTable pick each field
 * through a pointer to member in the row, and so need no code per rule.
 */
#include "options/StartOptions.hpp"

#include "options/OptionValues.hpp"
#include "platform/ShownText.hpp"
#include "simulation/Presets.hpp"

Rules StartOptions::rules() const
{
    // The values go in by position; mutation and elitism are both doubles, so swapping them would
    // still compile.
    return {mutation, elitism, receptors, hazardRules, fastMath, search};
}

void StartOptions::takeRules(const Rules& rules)
{
    mutation = rules.mutationRate;
    elitism = rules.elitismRate;
    receptors = rules.receptorCoding;
    hazardRules = rules.hazards;
    fastMath = rules.fastMath;
    search = rules.search;
}

namespace {
/// More threads than any machine has cores would only wait on one another.
constexpr long long maxThreads = 1024;
/// The widest line of an option's description in --help, as the others are written.
constexpr std::size_t helpWidth = 72;
}

void StartOptions::definePreset(OptionParser& parser, StartOptions& options)
{
    parser.value("--preset", "NAME",
        "start from the rules of a preset: design (Vivarium's own) or best\n"
        "(linear receptors, mutation 0.005, elitism 0.8, --hazard-sense 200,\n"
        "--placements 3); options given beside it change its rules",
        [&options](std::string_view text) -> std::string {
            const Preset* preset = Presets::named(text);
            if (!preset)
                return "takes " + Presets::names(" or ") + ", not " + ShownText::quoted(text);
            options.takeRules(preset->rules);
            return {};
        });
}

void StartOptions::defineThreads(OptionParser& parser, StartOptions& options, std::string_view byDefault)
{
    // The range starts at 1, so the field's 0 (one per core) comes only from leaving the option
    // out. The message spells out 1024 and must change with `maxThreads`.
    parser.value("--threads", "N",
        "threads of the world step; every count gives the same results\n"
        "(default: " + std::string(byDefault) + ")",
        OptionValues::count(options.threads, 1, maxThreads, "a whole number from 1 to 1024"));
}

void StartOptions::defineFastMath(OptionParser& parser, StartOptions& options)
{
    const FlagRule& rule = RuleTable::fastMath;
    // Without disable_flag_override, CLI11 would also accept a value, as in --fast-math=false.
    parser.app.add_flag(std::string(rule.option), options.fastMath, std::string(rule.help))->disable_flag_override();
}

void StartOptions::defineHazardRules(OptionParser& parser, StartOptions& options)
{
    CLI::App& app = parser.app;
    HazardRules& rules = options.hazardRules;
    // CLI11 gives this group to options added to the app from here on, until another group is set,
    // so the order of the define calls matters.
    app.option_defaults()->group("Hazard rules (experiments; the defaults are Vivarium's)");
    for (const NumberRule& rule : RuleTable::hazardNumbers)
        parser.namedValue(rule.option, rule.valueName, described(rule), OptionValues::rule(rule, rules.*rule.hazard));
    for (const FlagRule& rule : RuleTable::hazardFlags)
        app.add_flag(std::string(rule.option), rules.*rule.hazard, std::string(rule.help))->disable_flag_override();
    parser.namedValue(RuleTable::floorOption, "WHEN",
        "step: fitness kept at 0 or more after every update (default);\n"
        "end: it may fall below 0, which the roulette counts as 0",
        OptionValues::fitnessFloor(rules.floorEachStep));
}

void StartOptions::defineSearchRules(OptionParser& parser, StartOptions& options)
{
    parser.app.option_defaults()->group("Search rules (experiments; the defaults are Vivarium's)");
    for (const NumberRule& rule : RuleTable::searchNumbers)
        parser.namedValue(rule.option, rule.valueName, described(rule), OptionValues::rule(rule, options.search.*rule.search));
}

std::string StartOptions::described(const NumberRule& rule, std::string_view more)
{
    const std::string stated = "(" + RuleTable::range(rule) + ", default " + RuleTable::defaultText(rule) + ")";
    const std::string_view help = rule.help;
    const std::size_t newline = help.rfind('\n');
    const std::size_t lastLine = newline == std::string_view::npos ? help.size() : help.size() - newline - 1;
    // Only the help's last line shares its width with the range. With 30 characters there and 25
    // in `stated`, 30 + 1 + 25 = 56 fits; with 50 it makes 76, and the range starts a new line.
    const bool fits = lastLine + 1 + stated.size() + more.size() <= helpWidth;
    return std::string(help) + (fits ? " " : "\n") + stated + std::string(more);
}
