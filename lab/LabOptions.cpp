#include "lab/LabOptions.hpp"

#include "simulation/Settings.hpp"
#include "lab/CommaList.hpp"
#include "lab/LabMessage.hpp"
#include "options/OptionValues.hpp"
#include "platform/ShownText.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <string_view>

namespace fs = std::filesystem;

namespace {
// Bounds that keep a run meaningful and its arithmetic safe; a field edge of 100000 px is far
// beyond any screen.
constexpr long long maxGenerations = 1000000000;
constexpr long long maxEdge = 100000;
constexpr long long maxFood = 1000000;
constexpr long long maxHazards = 100000;
/// A longer step would let a ladybug jump over its food in one go.
constexpr double maxDt = 1.0;
/// A shorter step makes a generation take millions of steps, so that a run never ends.
constexpr double minDt = 0.0001;
/// A sweep of more runs would take weeks; the bound also keeps a range of seeds from filling memory.
constexpr long long maxSweepRuns = 1000000;
constexpr long long maxJobs = 1024;
constexpr long long maxShards = 100000;
/// The policies' full-turn angle: below a tenth of a degree they only ever turn at full rate;
/// beyond 180 degrees they never do.
constexpr double minTurnAngle = 0.1;
constexpr double maxTurnAngle = 180.0;
/// The frontier's margins without --avoid-margin: every this many pixels.
constexpr double defaultMarginStep = 25.0;
/// The seeds of a sweep without --seeds: 1 to this.
constexpr std::uint32_t defaultSweepSeeds = 10;

bool wholeNumber(std::string_view text, long long low, long long high, long long& value)
{
    return OptionValues::wholeNumber(text, low, high, value);
}

bool decimal(std::string_view text, double& value)
{
    return OptionValues::decimal(text, value);
}

/// Two whole numbers from `low` to `high` on either side of one of the `separators`, as in
/// 1920x1080; both empty unless the text is that.
std::pair<std::optional<long long>, std::optional<long long>> twoWholeNumbers(std::string_view text,
    std::string_view separators, long long low, long long high)
{
    const std::size_t at = text.find_first_of(separators);
    long long first = 0;
    long long second = 0;
    if (at == std::string_view::npos || !wholeNumber(text.substr(0, at), low, high, first)
        || !wholeNumber(text.substr(at + 1), low, high, second))
        return {};
    return {first, second};
}

/// A decimal number or a fraction such as 1/60.
bool seconds(std::string_view text, double& value)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return decimal(text, value);
    double numerator = 0.0;
    double denominator = 0.0;
    if (!decimal(text.substr(0, slash), numerator) || !decimal(text.substr(slash + 1), denominator)
        || denominator == 0.0)
        return false;
    value = numerator / denominator;
    return std::isfinite(value);
}

std::string quoted(std::string_view text)
{
    return ShownText::quoted(text);
}

// For a std::string, which would otherwise find std::quoted of <iomanip> by its namespace.
std::string quoted(const std::string& text)
{
    return quoted(std::string_view(text));
}

/// Takes an option's value into the options; returns why it cannot, or nothing.
using Setter = std::function<std::string(LabOptions&, std::string_view)>;

/// Whether a value comes twice; sorted, since a range of seeds may hold a million.
template <typename T>
bool repeats(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return std::adjacent_find(values.begin(), values.end()) != values.end();
}

/// Takes an option's value into the options; returns the whole line that refuses it, naming the
/// option, or nothing.
using Reader = std::function<std::string(LabOptions&, std::string_view)>;

/// A rate, or with --sweep a list of rates: the first is the single run's.
Reader rates(const NumberRule& rule, double LabOptions::*single, std::vector<double> LabOptions::*list)
{
    return [&rule, single, list](LabOptions& options, std::string_view text) -> std::string {
        std::vector<double> values;
        for (const std::string_view item : CommaList::items(text)) {
            const Result<double> value = RuleTable::read(rule, item);
            if (!value)
                return value.error();
            values.push_back(value.value());
        }
        if (repeats(values))
            return std::string(rule.option) + " takes each rate once, not " + quoted(text);
        options.*single = values.front();
        options.*list = values;
        return {};
    };
}

/// Whole numbers from `low` to `high` and ranges of them such as 1-10, separated by commas, in
/// `values`; why not, or nothing.
std::string wholeNumbers(std::string_view text, long long low, long long high, const char* what,
    std::vector<long long>& values)
{
    for (const std::string_view item : CommaList::items(text)) {
        const std::size_t dash = item.find('-', 1);
        long long first = 0;
        long long last = 0;
        if (dash == std::string_view::npos) {
            if (!wholeNumber(item, low, high, first))
                return std::string("takes ") + what + ", not " + quoted(item);
            last = first;
        } else if (!wholeNumber(item.substr(0, dash), low, high, first)
            || !wholeNumber(item.substr(dash + 1), low, high, last) || last < first) {
            return std::string("takes ") + what + ", not " + quoted(item);
        }
        if (last - first >= maxSweepRuns - static_cast<long long>(values.size()))
            return "takes at most " + std::to_string(maxSweepRuns) + " values, not " + quoted(text);
        for (long long value = first; value <= last; ++value)
            values.push_back(value);
    }
    if (repeats(values))
        return "takes each value once, not " + quoted(text);
    return {};
}

/// A count, or with --sweep a list of counts and ranges: the first is the single run's.
Setter counts(int LabOptions::*single, std::vector<int> LabOptions::*list, long long low, long long high, const char* what)
{
    return [=](LabOptions& options, std::string_view text) -> std::string {
        std::vector<long long> values;
        const std::string problem = wholeNumbers(text, low, high, what, values);
        if (!problem.empty())
            return problem;
        options.*single = static_cast<int>(values.front());
        (options.*list).assign(values.begin(), values.end());
        return {};
    };
}

/// A receptor coding, or with --sweep a list of them: the first is the single run's.
Reader codings()
{
    return [](LabOptions& options, std::string_view text) -> std::string {
        std::vector<SmartBug::ReceptorCoding> values;
        for (const std::string_view item : CommaList::items(text)) {
            const Result<SmartBug::ReceptorCoding> coding = RuleTable::readCoding(item);
            if (!coding)
                return coding.error();
            values.push_back(coding.value());
        }
        if (repeats(values))
            return std::string(RuleTable::receptorsOption) + " takes each coding once, not " + quoted(text);
        options.receptors = values.front();
        options.receptorCodings = values;
        return {};
    };
}

/// Pixels from 0 to the largest field edge, one or a list of them; why not, or nothing.
std::string pixelList(std::string_view text, std::vector<double>& values)
{
    for (const std::string_view item : CommaList::items(text)) {
        double value = 0.0;
        if (!decimal(item, value) || value < 0.0 || value > static_cast<double>(maxEdge))
            return "takes pixels from 0 to 100000, one or a list such as 0,50,100, not " + quoted(item);
        values.push_back(value);
    }
    if (repeats(values))
        return "takes each value once, not " + quoted(text);
    return {};
}

Setter policyName()
{
    return [](LabOptions& options, std::string_view text) -> std::string {
        if (text == "pursue")
            options.policy = LabOptions::Policy::pursue;
        else if (text == "avoid")
            options.policy = LabOptions::Policy::avoid;
        else
            return "takes pursue or avoid, not " + quoted(text);
        return {};
    };
}

/// Pixels, one or a list, into `list`; with `margin` the first is also the avoid policy's margin.
Setter pixels(std::vector<double> LabOptions::*list, bool margin)
{
    return [list, margin](LabOptions& options, std::string_view text) -> std::string {
        std::vector<double> values;
        const std::string problem = pixelList(text, values);
        if (!problem.empty())
            return problem;
        if (margin)
            options.avoidMargin = values.front();
        options.*list = values;
        return {};
    };
}

Setter turnAngle()
{
    return [](LabOptions& options, std::string_view text) -> std::string {
        double value = 0.0;
        if (!decimal(text, value) || !(value >= minTurnAngle) || value > maxTurnAngle)
            return "takes degrees from 0.1 to 180, not " + quoted(text);
        options.policyTurn = value;
        return {};
    };
}

Setter seedList()
{
    return [](LabOptions& options, std::string_view text) -> std::string {
        const Result<std::vector<std::uint32_t>> seeds = LabOptions::readSeeds(text);
        if (!seeds)
            return seeds.error();
        options.seeds = seeds.value();
        return {};
    };
}

Setter shard()
{
    return [](LabOptions& options, std::string_view text) -> std::string {
        const auto [part, parts] = twoWholeNumbers(text, "/", 1, maxShards);
        if (!parts || *part > *parts)
            return "takes I/N, the I-th of N parts, 1 <= I <= N <= 100000, not " + quoted(text);
        options.shard = static_cast<int>(*part);
        options.shards = static_cast<int>(*parts);
        return {};
    };
}

Setter size()
{
    return [](LabOptions& options, std::string_view text) -> std::string {
        const auto [width, height] = twoWholeNumbers(text, "xX", 1, maxEdge);
        if (!height)
            return "takes WIDTHxHEIGHT in pixels, each from 1 to 100000, not " + quoted(text);
        options.size = {static_cast<unsigned>(*width), static_cast<unsigned>(*height)};
        return {};
    };
}

/// A chart's file name: the lab draws SVG and nothing else, so a name of another kind would
/// hold what its name does not say.
OptionParser::Setter chartPath(std::string& field)
{
    return [&field](std::string_view text) -> std::string {
        constexpr std::string_view suffix = ".svg";
        const bool svg = text.size() >= suffix.size()
            && std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
        if (!svg)
            return "draws SVG only: it takes a file name ending in .svg, not " + quoted(text);
        return OptionValues::path(field)(text);
    };
}

Setter timeStep()
{
    return [](LabOptions& options, std::string_view text) -> std::string {
        double value = 0.0;
        if (!seconds(text, value) || !(value >= minDt) || value > maxDt)
            return "takes seconds from 0.0001 to 1, such as 0.02 or 1/60, not " + quoted(text);
        options.dt = static_cast<float>(value);
        return {};
    };
}

/// The lab's command line: every option writes into `options` as it is read; a value that does
/// not fit throws CLI::ValidationError with the whole line to show.
class CommandLine {
public:
    explicit CommandLine(LabOptions& options)
        : parser("Runs Vivarium's world without a window, as fast as the machine allows, for a number of\n"
                 "generations, and records how the ladybugs fare.",
              LabMessage::programName)
        , app(parser.app)
        , options(options)
    {
        StartOptions::definePreset(parser, options);
        value("--generations", "N", "generations to run (default 100)",
            OptionValues::count(options.generations, 0, maxGenerations, "a whole number from 0 to 1000000000"));
        value("--seed", "S",
            "seed of the random source, 0 to 4294967295 (default: the clock);\n"
            "the same seed and options give the same run",
            OptionValues::seed(options.seed));
        value("--size", "WxH", "the field in pixels (default 1920x1080)", size());
        value("--food", "N", "food items (default 5)", OptionValues::count(options.food, 1, maxFood, "a whole number from 1 to 1000000"));
        value("--ladybugs", "N", "ladybugs, an even number (default 20)", OptionValues::ladybugs(options.ladybugs));
        value("--hazards", "N", "hazards (default 0); with --sweep a list such as 0,5",
            counts(&LabOptions::hazards, &LabOptions::hazardCounts, 0, maxHazards, "a whole number from 0 to 100000"));
        app.add_flag("--respawn", options.respawn, "eaten food comes back at once elsewhere")->disable_flag_override();
        namedValue(RuleTable::receptorsOption, "CODING",
            "how the ladybugs sense directions: design (default), as in Vivarium, or\n"
            "linear, where each receptor peaks on its own axis; with --sweep a list.\n"
            "Populations bred with linear are marked so, and go on only with it",
            codings());
        StartOptions::defineFastMath(parser, options);
        value("--dt", "SECONDS",
            "simulated seconds per step, 0.0001 to 1, such as 0.02 or 1/60\n"
            "(default 1/60)",
            timeStep());
        for (const auto& [rule, single, list] :
            {std::tuple{&RuleTable::mutation, &LabOptions::mutation, &LabOptions::mutations},
                std::tuple{&RuleTable::elitism, &LabOptions::elitism, &LabOptions::elitisms}})
            namedValue(rule->option, rule->valueName, StartOptions::described(*rule, "; with --sweep a list"),
                rates(*rule, single, list));
        value("--load", "FILE", "start from a population file saved by Vivarium or vivarium-lab", OptionValues::path(options.load));
        value("--save", "FILE",
            "save the population at the end, in Vivarium's population file format;\n"
            "every 50th generation it is also saved to auto.txt in FILE's folder",
            OptionValues::path(options.save));
        value("--csv", "FILE",
            "write statistics of every generation as CSV;\n"
            "with --sweep, the summary (default: standard output)",
            OptionValues::path(options.csv));
        value("--plot", "FILE.svg",
            "draw fitness and pursuit efficiency over the generations as SVG;\n"
            "with --sweep, a heatmap of late pursuit efficiency",
            chartPath(options.plot));
        StartOptions::defineThreads(parser, options, "one per processor core; in a sweep, one per run");
        parser.helpAndVersion(options.help, options.version);

        StartOptions::defineHazardRules(parser, options);
        StartOptions::defineSearchRules(parser, options);

        app.option_defaults()->group("Hand-written ladybugs and the frontier");
        value("--policy", "NAME",
            "the ladybugs steer by a hand-written policy instead of their networks:\n"
            "pursue heads for the food as fast as the body allows; avoid does so\n"
            "and steers around sensed hazards within --avoid-margin. Loads and\n"
            "saves no population",
            policyName());
        value("--avoid-margin", "PX", "the avoid policy's margin (default 100); with --frontier a list",
            pixels(&LabOptions::avoidMargins, true));
        value("--policy-turn", "DEG",
            "degrees off the food from which the policies turn at full rate\n"
            "(default 60)",
            turnAngle());
        value("--frontier", "FILE.svg",
            "run the avoid policy at every margin (default: every 25 px up to the\n"
            "sensing range) on every seed, and draw exposure against pursuit, with\n"
            "the best pursuit reached at each exposure; the points go to --csv",
            chartPath(options.frontier));
        value("--frontier-sense", "LIST", "the sensing ranges of the frontier, px (default: --hazard-sense)",
            pixels(&LabOptions::frontierSenses, false));
        names("--evolved", "DIR...", "folder names",
            "folders of per-generation CSVs of evolved runs, one folder a setting,\n"
            "drawn on the frontier at their mean over the last 50 generations",
            options.evolved);

        app.option_defaults()->group("Sweeps");
        app.add_flag("--sweep", options.sweep,
               "run every combination of the --receptors, --hazards, --mutation and\n"
               "--elitism lists on every seed, and sum up each combination over its seeds")
            ->disable_flag_override();
        value("--seeds", "LIST", "a sweep's seeds, such as 1-10 or 1,4,9 (default 1-10)", seedList());
        value("--jobs", "N", "runs at once (default: one per processor core)",
            OptionValues::count(options.jobs, 1, maxJobs, "a whole number from 1 to 1024"));
        value("--shard", "I/N", "run only the I-th of N equal parts of the combinations", shard());
        names("--merge", "FILE...", "file names",
            "join the summaries of a sweep's parts, given the sweep's options,\n"
            "instead of running it",
            options.merge);

        app.footer("Exit status: 0 when done, 1 when an output could not be written at the end, 2 for a bad\n"
                   "option or a file that cannot be read or written, 130 when stopped with Ctrl-C (what was\n"
                   "gathered until then is still written).");
    }

    /// Reads the arguments into the options; the problem in one line, or nothing.
    std::string parse(const std::vector<std::string>& arguments)
    {
        const std::string problem = parser.parse(arguments);
        return problem.empty() ? sweepProblem() : problem;
    }

    std::string help() const { return parser.help(); }

private:
    /// An option of the lab alone that takes one value; given twice, the last one counts.
    void value(const char* name, const char* valueName, const char* description, Setter set)
    {
        LabOptions& into = options;
        parser.value(name, valueName, description, [set, &into](std::string_view text) { return set(into, text); });
    }

    /// An option whose value the program's command line takes as well.
    void value(const char* name, const char* valueName, const char* description, OptionParser::Setter set)
    {
        parser.value(name, valueName, description, std::move(set));
    }

    /// An option that takes one or more names of files or folders, none of them empty; `what`
    /// says what they are in the refusal ("file names").
    void names(const char* name, const char* valueText, const char* what, const char* description,
        std::vector<std::string>& into)
    {
        app.add_option(
               name,
               [name, what, &into](const CLI::results_t& given) {
                   for (const std::string& one : given) {
                       if (one.empty())
                           throw CLI::ValidationError(std::string(name) + " takes " + what + ", not an empty one");
                   }
                   into = given;
                   return true;
               },
               description)
            ->option_text(valueText)
            ->expected(1, -1)
            ->allow_extra_args();
    }

    /// An option of the lab alone whose refusal names the option itself, as the rules' checks word it.
    void namedValue(std::string_view name, std::string_view valueName, const std::string& description, Reader read)
    {
        LabOptions& into = options;
        parser.namedValue(name, valueName, description, [read, &into](std::string_view text) { return read(into, text); });
    }

    /// Why the options given do not make one run or one sweep, or nothing.
    std::string sweepProblem()
    {
        if (!options.merge.empty())
            options.sweep = true;
        const std::string policyProblem = policyOptionsProblem();
        if (!policyProblem.empty())
            return policyProblem;
        if (!options.frontier.empty())
            return frontierProblem();
        if (!options.sweep) {
            for (const char* name : {"--seeds", "--jobs", "--shard"}) {
                if (app.count(name) > 0)
                    return std::string(name) + " is for a sweep: add --sweep";
            }
            for (const auto& [name, values] : {std::pair{"--receptors", options.receptorCodings.size()},
                     std::pair{"--hazards", options.hazardCounts.size()},
                     std::pair{"--mutation", options.mutations.size()}, std::pair{"--elitism", options.elitisms.size()}}) {
                if (values > 1)
                    return std::string(name) + " takes a list only with --sweep";
            }
            return {};
        }
        if (app.count("--seed") > 0)
            return "--seed is for one run: a sweep takes --seeds";
        if (app.count("--save") > 0)
            return "--save is for one run: a sweep saves no population";
        if (!options.merge.empty() && app.count("--shard") > 0)
            return "--merge joins every part of a sweep: it takes no --shard";
        if (options.seeds.empty()) {
            for (std::uint32_t seed = 1; seed <= defaultSweepSeeds; ++seed)
                options.seeds.push_back(seed);
        }
        const auto length = [](std::size_t values) { return static_cast<long long>(std::max<std::size_t>(values, 1)); };
        const long long combinations = length(options.receptorCodings.size()) * length(options.hazardCounts.size())
            * length(options.mutations.size()) * length(options.elitisms.size());
        if (options.shards > combinations)
            return "--shard " + std::to_string(options.shard) + "/" + std::to_string(options.shards) + ": the sweep has only "
                + std::to_string(combinations) + (combinations == 1 ? " combination" : " combinations") + " to share out";
        const long long runs = combinations * static_cast<long long>(options.seeds.size());
        if (runs > maxSweepRuns)
            return "--sweep: " + std::to_string(runs) + " runs are more than " + std::to_string(maxSweepRuns);
        return {};
    }

    /// Why the policy options given do not fit together, or nothing.
    std::string policyOptionsProblem()
    {
        const bool policy = options.policy != LabOptions::Policy::network;
        if (policy && (options.sweep || !options.frontier.empty()))
            return std::string("--policy is for one run") + (options.sweep ? "; a sweep runs the networks" : "; --frontier runs the avoid policy itself");
        for (const char* name : {"--load", "--save"}) {
            if ((policy || !options.frontier.empty()) && app.count(name) > 0)
                return std::string(policy ? "--policy" : "--frontier") + " steers without genes: it takes no " + name;
        }
        if (app.count("--avoid-margin") > 0 && options.policy != LabOptions::Policy::avoid && options.frontier.empty())
            return "--avoid-margin is for --policy avoid or --frontier";
        if (options.avoidMargins.size() > 1 && options.frontier.empty())
            return "--avoid-margin takes a list only with --frontier";
        if (app.count("--policy-turn") > 0 && !policy && options.frontier.empty())
            return "--policy-turn is for --policy or --frontier";
        for (const char* name : {"--frontier-sense", "--evolved"}) {
            if (app.count(name) > 0 && options.frontier.empty())
                return std::string(name) + " is for a frontier: add --frontier";
        }
        return {};
    }

    /// Why the options do not make one frontier, or nothing; fills in its default lists.
    std::string frontierProblem()
    {
        if (options.sweep)
            return "--frontier is not a sweep: it takes no --sweep or --merge";
        if (app.count("--seed") > 0)
            return "--seed is for one run: a frontier takes --seeds";
        if (app.count("--shard") > 0)
            return "--shard is for a sweep";
        for (const auto& [name, values] : {std::pair{"--receptors", options.receptorCodings.size()},
                 std::pair{"--hazards", options.hazardCounts.size()},
                 std::pair{"--mutation", options.mutations.size()}, std::pair{"--elitism", options.elitisms.size()}}) {
            if (values > 1)
                return std::string(name) + " takes a list only with --sweep";
        }
        if (options.seeds.empty()) {
            for (std::uint32_t seed = 1; seed <= defaultSweepSeeds; ++seed)
                options.seeds.push_back(seed);
        }
        if (options.frontierSenses.empty())
            options.frontierSenses.push_back(options.hazardRules.senseRange);
        if (options.avoidMargins.empty()) {
            const double widest = *std::max_element(options.frontierSenses.begin(), options.frontierSenses.end());
            for (double margin = 0.0; margin <= widest; margin += defaultMarginStep)
                options.avoidMargins.push_back(margin);
        }
        const long long runs = static_cast<long long>(options.frontierSenses.size())
            * static_cast<long long>(options.avoidMargins.size()) * static_cast<long long>(options.seeds.size());
        if (runs > maxSweepRuns)
            return "--frontier: " + std::to_string(runs) + " runs are more than " + std::to_string(maxSweepRuns);
        return {};
    }

    OptionParser parser;
    CLI::App& app;
    LabOptions& options;
};

/// The file a name leads to: the real path of as much of it as exists, so that "a", "./a" and
/// "link/a", with a link to a's folder, come out the same.
fs::path resolved(const std::string& name)
{
    std::error_code error;
    // Made absolute first: a relative name whose first part does not exist would stay relative.
    fs::path path = fs::absolute(name, error);
    if (error)
        path = name;
    const fs::path real = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : real;
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // Two names of one existing file, hard links included, or two names that resolve alike.
    return fs::equivalent(a, b, error) || resolved(a) == resolved(b);
}

/// Why two of the files written would overwrite each other or the loaded population, or nothing.
/// Loading the population from the file it is saved back to is fine: the file is read before the
/// run and written after.
std::string clashingOutputs(const LabOptions& options)
{
    struct Output {
        std::string_view option;
        std::string file;
        std::string label;
    };
    std::vector<Output> outputs;
    for (const auto& [option, file] : {std::pair{"--csv", &options.csv}, std::pair{"--plot", &options.plot},
             std::pair{"--save", &options.save}, std::pair{"--frontier", &options.frontier}}) {
        if (!file->empty())
            outputs.push_back({option, *file, option + std::string(" ") + quoted(*file)});
    }
    if (!options.save.empty()) {
        const std::string autoSave = options.saveFolder() + settings::autoSaveName;
        outputs.push_back({"--save", autoSave, "--save's automatic save " + quoted(autoSave)});
    }
    for (const Output& output : outputs) {
        // A statistics file or chart written over the population the run starts from would lose it.
        if (!options.load.empty() && output.option != "--save" && sameFile(options.load, output.file))
            return "--load " + quoted(options.load) + " and " + output.label + " are the same file";
        // Or over a summary that is being joined.
        for (const std::string& part : options.merge) {
            if (sameFile(part, output.file))
                return "--merge " + quoted(part) + " and " + output.label + " are the same file";
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            // --save naming the automatic save's file only saves the same population there last.
            if (outputs[i].option != outputs[j].option && sameFile(outputs[i].file, outputs[j].file))
                return outputs[i].label + " and " + outputs[j].label + " are the same file";
        }
    }
    return {};
}
}

Result<LabOptions> LabOptions::parse(const std::vector<std::string>& arguments)
{
    LabOptions options;
    std::string problem = CommandLine(options).parse(arguments);
    if (problem.empty())
        problem = clashingOutputs(options);
    if (!problem.empty())
        return Result<LabOptions>::failure(problem + " (see --help)");
    return options;
}

std::optional<HandSteering> LabOptions::steering() const
{
    switch (policy) {
    case Policy::network:
        break;
    case Policy::pursue:
        return HandSteering(policyTurn);
    case Policy::avoid:
        return HandSteering::avoiding(avoidMargin, policyTurn);
    }
    return std::nullopt;
}

std::string LabOptions::saveFolder() const
{
    const fs::path parent = fs::path(save).parent_path();
    return (parent.empty() ? std::string(".") : parent.string()) + "/";
}

std::string LabOptions::usage()
{
    LabOptions unused;
    return CommandLine(unused).help();
}

std::string LabOptions::versionText()
{
    return OptionParser::versionText(LabMessage::programName);
}

Result<std::vector<std::uint32_t>> LabOptions::readSeeds(std::string_view text)
{
    std::vector<long long> values;
    const std::string problem = wholeNumbers(text, 0, std::numeric_limits<std::uint32_t>::max(),
        "seeds from 0 to 4294967295 such as 1-10 or 1,4,9", values);
    if (!problem.empty())
        return Result<std::vector<std::uint32_t>>::failure(problem);
    return std::vector<std::uint32_t>(values.begin(), values.end());
}

std::string LabOptions::seedsText(const std::vector<std::uint32_t>& seeds)
{
    std::string text;
    for (std::size_t i = 0; i < seeds.size();) {
        std::size_t j = i;
        while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1)
            ++j;
        text += (text.empty() ? "" : ",") + std::to_string(seeds[i]);
        if (j > i)
            text += (j == i + 1 ? "," : "-") + std::to_string(seeds[j]);
        i = j + 1;
    }
    return text;
}
