#pragma once

#include "actors/SmartBug.hpp"
#include "lab/HandSteering.hpp"
#include "options/StartOptions.hpp"
#include "platform/Result.hpp"
#include "simulation/Settings.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a run of vivarium-lab is asked to do, from its command line.
struct LabOptions : StartOptions {
    /// Generations to run.
    int generations = 100;
    /// The field, px.
    sf::Vector2u size{1920, 1080};
    /// Simulated seconds per world step.
    float dt = settings::fixedStep;
    /// Population files to start from and to end with; empty for none.
    std::string load;
    std::string save;
    /// Per-generation statistics (CSV) and their chart (SVG); empty for none.
    std::string csv;
    std::string plot;
    bool help = false;
    bool version = false;

    /// A sweep: a run for every combination of `receptorCodings`, `hazardCounts`, `mutations` and
    /// `elitisms` on every seed of `seeds`, summed up per combination in `csv` (standard output
    /// without) and drawn as a heatmap in `plot`.
    bool sweep = false;
    /// The values the list options were given, in order; empty when one was not given, for its
    /// single value above. Only a sweep takes more than one.
    std::vector<double> mutations;
    std::vector<double> elitisms;
    std::vector<int> hazardCounts;
    std::vector<SmartBug::ReceptorCoding> receptorCodings;
    /// A sweep's seeds; empty for 1 to 10.
    std::vector<std::uint32_t> seeds;
    /// Runs at once in a sweep; 0 for one per processor core.
    int jobs = 0;
    /// The part of a sweep's combinations to run: the `shard`-th (from 1) of `shards` equal parts.
    int shard = 1;
    int shards = 1;
    /// Summaries of a sweep's parts to join, instead of running it.
    std::vector<std::string> merge;

    /// How the ladybugs steer: by their networks, or by one of the hand-written policies
    /// (`HandSteering`), which neither load nor save a population.
    enum class Policy { network, pursue, avoid };
    Policy policy = Policy::network;
    /// The avoid policy's margin, px; with --frontier, `avoidMargins` lists the margins to run
    /// (empty for every 25 px up to the widest sensing range).
    double avoidMargin = 100.0;
    std::vector<double> avoidMargins;
    /// Degrees off the target from which the policies turn at full rate.
    double policyTurn = HandSteering::defaultFullTurn;

    /// A frontier: the avoid policy at every margin, on every sensing range of `frontierSenses`
    /// (empty for the one in force), on every seed of `seeds`; drawn into this SVG, the points
    /// in `csv` (standard output without). Empty for none.
    std::string frontier;
    std::vector<double> frontierSenses;
    /// Folders of per-generation CSVs, one folder per rule setting, drawn as points on the frontier.
    std::vector<std::string> evolved;

    /// The steering that `policy` asks for; none for the network.
    std::optional<HandSteering> steering() const;

    /// The options for the arguments after the program's name, or an error: one line naming the
    /// option and what it takes, or the two options that would write one file.
    static Result<LabOptions> parse(const std::vector<std::string>& arguments);

    /// The seeds of a --seeds list such as 1-10, 1,4,9 or 1-5,20-24, in its order; or why it is
    /// none ("takes seeds from 0 to 4294967295 ..."), each seed taken once.
    static Result<std::vector<std::uint32_t>> readSeeds(std::string_view text);
    /// `seeds` as --seeds takes them back, runs of consecutive seeds as ranges: "1-10", "1,4,9".
    static std::string seedsText(const std::vector<std::uint32_t>& seeds);

    /// The folder of `save`, ending with "/" ("./" for a bare file name), where the world's
    /// automatic save of every 50th generation goes as well.
    std::string saveFolder() const;

    /// The text of --help.
    static std::string usage();
    /// The text of --version.
    static std::string versionText();
};
