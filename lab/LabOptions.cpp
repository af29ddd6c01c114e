#include "lab/LabOptions.hpp"

#include "app/Settings.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>

namespace fs = std::filesystem;

namespace {
// Bounds that keep a run meaningful and its arithmetic safe; a field edge of 100000 px is far
// beyond any screen.
constexpr long long maxGenerations = 1000000000;
constexpr long long maxEdge = 100000;
constexpr long long maxFood = 1000000;
constexpr long long maxLadybugs = 1000000;
constexpr long long maxHazards = 100000;
/// A longer step would let a ladybug jump over its food in one go.
constexpr double maxDt = 1.0;
/// A shorter step makes a generation take millions of steps, so that a run never ends.
constexpr double minDt = 0.0001;

bool wholeNumber(std::string_view text, long long low, long long high, long long& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

bool decimal(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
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

/// The argument as an error line shows it: in quotes, with control bytes as "?", so that the
/// line stays one line and cannot move the cursor or recolour the terminal.
std::string quoted(std::string_view text)
{
    std::string shown = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return shown + "'";
}

// For a std::string, which would otherwise find std::quoted of <iomanip> by its namespace.
std::string quoted(const std::string& text)
{
    return quoted(std::string_view(text));
}

using Setter = std::function<std::string(LabOptions&, std::string_view)>;

Setter count(int LabOptions::*field, long long low, long long high, const char* what)
{
    return [=](LabOptions& options, std::string_view text) -> std::string {
        long long value = 0;
        if (!wholeNumber(text, low, high, value))
            return std::string("takes ") + what + ", not " + quoted(text);
        options.*field = static_cast<int>(value);
        return {};
    };
}

Setter rate(double LabOptions::*field, bool oneAllowed)
{
    return [=](LabOptions& options, std::string_view text) -> std::string {
        double value = 0.0;
        if (!decimal(text, value) || value < 0.0 || value > 1.0 || (!oneAllowed && value == 1.0))
            return std::string("takes a rate from 0 to 1") + (oneAllowed ? "" : " (below 1)") + ", not " + quoted(text);
        options.*field = value;
        return {};
    };
}

Setter path(std::string LabOptions::*field)
{
    return [=](LabOptions& options, std::string_view text) -> std::string {
        if (text.empty())
            return "takes a file name, not an empty one";
        options.*field = std::string(text);
        return {};
    };
}

struct ValueOption {
    const char* name;
    Setter set;
};

const std::vector<ValueOption>& valueOptions()
{
    static const std::vector<ValueOption> options = {
        {"--generations", count(&LabOptions::generations, 0, maxGenerations, "a whole number from 0 to 1000000000")},
        {"--seed",
         [](LabOptions& options, std::string_view text) -> std::string {
             long long value = 0;
             if (!wholeNumber(text, 0, std::numeric_limits<std::uint32_t>::max(), value))
                 return "takes a whole number from 0 to 4294967295, not " + quoted(text);
             options.seed = static_cast<std::uint32_t>(value);
             return {};
         }},
        {"--size",
         [](LabOptions& options, std::string_view text) -> std::string {
             const std::size_t x = text.find_first_of("xX");
             long long width = 0;
             long long height = 0;
             if (x == std::string_view::npos || !wholeNumber(text.substr(0, x), 1, maxEdge, width)
                 || !wholeNumber(text.substr(x + 1), 1, maxEdge, height))
                 return "takes WIDTHxHEIGHT in pixels, each from 1 to 100000, not " + quoted(text);
             options.size = {static_cast<unsigned>(width), static_cast<unsigned>(height)};
             return {};
         }},
        {"--food", count(&LabOptions::food, 1, maxFood, "a whole number from 1 to 1000000")},
        {"--ladybugs",
         [](LabOptions& options, std::string_view text) -> std::string {
             long long value = 0;
             if (!wholeNumber(text, 2, maxLadybugs, value) || value % 2 != 0)
                 return "takes an even number from 2 to 1000000 (ladybugs breed in pairs), not " + quoted(text);
             options.ladybugs = static_cast<int>(value);
             return {};
         }},
        {"--hazards", count(&LabOptions::hazards, 0, maxHazards, "a whole number from 0 to 100000")},
        {"--dt",
         [](LabOptions& options, std::string_view text) -> std::string {
             double value = 0.0;
             if (!seconds(text, value) || !(value >= minDt) || value > maxDt)
                 return "takes seconds from 0.0001 to 1, such as 0.02 or 1/60, not " + quoted(text);
             options.dt = static_cast<float>(value);
             return {};
         }},
        {"--mutation", rate(&LabOptions::mutation, true)},
        {"--elitism", rate(&LabOptions::elitism, false)},
        {"--load", path(&LabOptions::load)},
        {"--save", path(&LabOptions::save)},
        {"--csv", path(&LabOptions::csv)},
        {"--plot", path(&LabOptions::plot)},
    };
    return options;
}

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
             std::pair{"--save", &options.save}}) {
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

LabOptions::Parsed LabOptions::parse(const std::vector<std::string>& arguments)
{
    Parsed parsed;
    const auto refuse = [&parsed](const std::string& problem) {
        parsed.error = problem + " (see --help)";
        return parsed;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            parsed.options.help = true;
            continue;
        }
        if (argument == "--respawn") {
            parsed.options.respawn = true;
            continue;
        }
        // --name value, or --name=value.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : valueOptions()) {
            if (name == candidate.name)
                option = &candidate;
        }
        if (!option) {
            if (name == "--respawn")
                return refuse("--respawn takes no value");
            if (argument.rfind("-", 0) == 0)
                return refuse("unknown option " + quoted(argument));
            return refuse("unexpected argument " + quoted(argument));
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else {
            if (i + 1 == arguments.size())
                return refuse(name + " needs a value");
            value = arguments[++i];
        }
        const std::string problem = option->set(parsed.options, value);
        if (!problem.empty())
            return refuse(name + " " + problem);
    }
    const std::string clash = clashingOutputs(parsed.options);
    if (!clash.empty())
        return refuse(clash);
    return parsed;
}

std::string LabOptions::saveFolder() const
{
    const fs::path parent = fs::path(save).parent_path();
    return (parent.empty() ? std::string(".") : parent.string()) + "/";
}

std::string LabOptions::usage()
{
    return R"(Usage: vivarium-lab [options]
Runs Vivarium's world without a window, as fast as the machine allows, for a number of
generations, and records how the ladybugs fare.

  --generations N   generations to run (default 100)
  --seed S          seed of the random source, 0 to 4294967295 (default: the clock);
                    the same seed and options give the same run
  --size WxH        the field in pixels (default 1920x1080)
  --food N          food items (default 5)
  --ladybugs N      ladybugs, an even number (default 20)
  --hazards N       hazards (default 0)
  --respawn         eaten food comes back at once elsewhere
  --dt SECONDS      simulated seconds per step, 0.0001 to 1, such as 0.02 or 1/60
                    (default 1/60)
  --mutation R      mutation rate, 0 to 1 (default 0.05)
  --elitism R       elitism rate, 0 to below 1 (default 0.2)
  --load FILE       start from a population file saved by Vivarium or vivarium-lab
  --save FILE       save the population at the end, in Vivarium's population file format;
                    every 50th generation it is also saved to auto.txt in FILE's folder
  --csv FILE        write statistics of every generation as CSV
  --plot FILE.svg   draw fitness and pursuit efficiency over the generations as SVG
  --help            show this text

Exit status: 0 when done, 1 when an output could not be written at the end, 2 for a bad
option or a file that cannot be read or written, 130 when stopped with Ctrl-C (what was
gathered until then is still written).
)";
}
