/*
 * Defines the window program's command line and turns its arguments into a `ProgramOptions`.
 * Constructing a `CommandLine` registers the options with callbacks bound to the fields of one
 * `ProgramOptions`; parsing then fills those fields, takes the leftover argument as the population
 * file, and last checks what depends on the file system. A problem travels up as one line of text,
 * empty for none, until `ProgramOptions::parse` makes it a failed result. The help text comes from
 * the same registrations, so the two stay in step.
 */
#include "options/ProgramOptions.hpp"

#include "options/OptionValues.hpp"
#include "platform/ShownText.hpp"

#include <filesystem>
#include <utility>

namespace {
constexpr const char* programName = "vivarium";
constexpr long long maxFood = 1000000;
constexpr long long maxHazards = 100000;
constexpr int fastestSpeed = 16;

// Takes powers of two up to the fastest speed, since such a number shares no bit with the one
// below it: 8 & 7 is 0 and passes, 6 & 5 is 4 and is refused. "max" sets the flag and leaves the
// number alone.
OptionParser::Setter speed(int& field, bool& max)
{
    return [&field, &max](std::string_view text) -> std::string {
        long long value = 0;
        if (text == "max") {
            max = true;
            return {};
        }
        // The speeds that Space and - step through.
        if (!OptionValues::wholeNumber(text, 1, fastestSpeed, value) || (value & (value - 1)) != 0)
            return "takes 1, 2, 4, 8, 16 or max, not " + ShownText::quoted(text);
        field = static_cast<int>(value);
        max = false;
        return {};
    };
}

/// Why a video cannot be recorded into `file`, or nothing: it must be a new file of a kind the
/// video holds, in a folder that exists.
std::string recordable(const std::string& file)
{
    namespace fs = std::filesystem;
    const std::string ending = fs::path(file).extension().string();
    const std::string named = "--record " + ShownText::quoted(file);
    // The comparison is exact, so "a.MP4" is refused, and so is a file named just ".mp4", whose
    // extension is empty.
    if (ending != ".mp4" && ending != ".mkv")
        return named + " must end in .mp4 or .mkv";
    std::error_code error;
    // symlink_status does not follow a link, so a link whose target is gone still counts as an
    // existing name. With `error` passed, a path that cannot be examined does not throw but goes
    // on to the folder check.
    if (fs::exists(fs::symlink_status(file, error)))
        return named + " exists; a video never replaces a file, choose a new name";
    // A bare name such as "a.mp4" has an empty parent path, meaning the current folder, which
    // needs no check.
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error))
        return named + ": the folder " + ShownText::quoted(folder.string()) + " does not exist";
    return {};
}

/// The program's command line: every option writes into `options` as it is read.
class CommandLine {
public:
    // Keeps a reference to `options`, and the callbacks registered here write through it, so the
    // caller's object must outlive this one. Fields keep their defaults unless an option is given.
    explicit CommandLine(ProgramOptions& options)
        : parser("Vivarium: ladybugs steered by small neural networks learn to find food and keep clear of\n"
                 "hazards; a genetic algorithm breeds each generation. Options set how the world starts;\n"
                 "the toolbar and the keys work as always.",
              programName, "[FILE]")
        , options(options)
    {
        CLI::App& app = parser.app;
        StartOptions::definePreset(parser, options);
        parser.namedValue(RuleTable::receptorsOption, "CODING",
            "how the ladybugs sense directions: design (default) or linear, where\n"
            "each receptor peaks on its own axis",
            OptionValues::coding(options.receptors));
        StartOptions::defineFastMath(parser, options);
        // The pairs are temporary, but each callback binds to the rule and the field they point
        // at, not to the pair, so it stays valid after the loop.
        for (const auto& [rule, field] : {std::pair{&RuleTable::mutation, &options.mutation},
                 std::pair{&RuleTable::elitism, &options.elitism}})
            parser.namedValue(rule->option, rule->valueName, StartOptions::described(*rule), OptionValues::rule(*rule, *field));
        parser.value("--food", "N", "food items (default 5)",
            OptionValues::count(options.food, 1, maxFood, "a whole number from 1 to 1000000"));
        parser.value("--ladybugs", "N", "ladybugs, an even number (default 20)", OptionValues::ladybugs(options.ladybugs));
        parser.value("--hazards", "N", "hazards (default 0), added as if the hazard button were pressed",
            OptionValues::count(options.hazards, 0, maxHazards, "a whole number from 0 to 100000"));
        // Without the override disabled, CLI11 would accept "--respawn=false"; now that is refused
        // as a flag that takes no value.
        app.add_flag("--respawn", options.respawn, "eaten food comes back at once elsewhere")->disable_flag_override();
        parser.value("--speed", "X",
            "the speed of time: 1, 2, 4, 8 or 16 (default 1), or max: as fast as\n"
            "the machine runs, a few frames a second (M toggles it)",
            speed(options.speed, options.maxSpeed));
        parser.value("--seed", "S",
            "seed of the random source, 0 to 4294967295 (default: the clock)", OptionValues::seed(options.seed));
        parser.value("--csv", "FILE",
            "write statistics of every generation as CSV, the lab's columns, a row\n"
            "as each generation ends",
            OptionValues::path(options.csv));
        parser.value("--record", "FILE",
            "record a video of the window into FILE (.mp4 or .mkv, a new file) with\n"
            "ffmpeg, at 25 frames a second of real time; F9 ends it",
            OptionValues::path(options.record));
        parser.helpAndVersion(options.help, options.version);
        StartOptions::defineThreads(parser, options, "one per processor core");
        StartOptions::defineHazardRules(parser, options);
        StartOptions::defineSearchRules(parser, options);
        app.footer("FILE: a population file to start from, by any path.\n"
                   "Exit status: 0 when quit, 1 without a display, 2 for a bad option.");
    }

    std::string parse(const std::vector<std::string>& arguments)
    {
        // Runs for arguments left over once the options are read, in their order; one beginning
        // with a dash has been refused as an unknown option before it gets here. The first fills
        // `file`, so a second finds it taken and is refused by naming both.
        const std::string problem = parser.parse(arguments, [this](const std::string& argument) -> std::string {
            if (!options.file.empty())
                return "takes one population file, not " + ShownText::quoted(options.file) + " and "
                    + ShownText::quoted(argument);
            // An empty `file` stands for no file, so an empty argument would otherwise pass
            // unnoticed.
            if (argument.empty())
                return "takes a population file, not an empty name";
            options.file = argument;
            return {};
        });
        if (!problem.empty())
            return problem;
        std::error_code error;
        // Compares the files themselves rather than their spelling, so "a.csv" and "./a.csv" are
        // caught as one. It waits until parsing is over because the two may come in either order.
        // When the CSV does not exist yet, the call gives false and the check passes.
        if (!options.file.empty() && !options.csv.empty() && std::filesystem::equivalent(options.file, options.csv, error))
            return "--csv " + ShownText::quoted(options.csv) + " is the population file to start from";
        if (!options.record.empty())
            return recordable(options.record);
        return {};
    }

    std::string help() const { return parser.help(); }

private:
    OptionParser parser;
    ProgramOptions& options;
};
}

Result<ProgramOptions> ProgramOptions::parse(const std::vector<std::string>& arguments)
{
    ProgramOptions options;
    // The temporary is gone after this statement, while `options` and the returned text live on,
    // so no callback outlasts the fields it writes to.
    const std::string problem = CommandLine(options).parse(arguments);
    if (!problem.empty())
        return Result<ProgramOptions>::failure(problem + " (see --help)");
    return options;
}

std::string ProgramOptions::usage()
{
    // The constructor needs fields to bind to; nothing is parsed, so they keep their defaults.
    ProgramOptions unused;
    return CommandLine(unused).help();
}

std::string ProgramOptions::versionText()
{
    return OptionParser::versionText(programName);
}
