/*
 * Feeds command lines to LabOptions::parse and checks either the options it returns or the
 * one-line error that refuses them. The first tests cover accepted input: defaults, single runs,
 * sweeps, policies and frontiers. Refused input is a table of BadArguments, run through one
 * parameterised test that looks for a piece of the expected message. Parsing here needs no files
 * to exist: paths are compared as names.
 */
#include "lab/LabOptions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

Result<LabOptions> parse(std::vector<std::string> arguments)
{
    return LabOptions::parse(arguments);
}

} // namespace

TEST(LabOptions, WithoutArgumentsEveryOptionHasItsDefault)
{
    const Result<LabOptions> parsed = parse({});
    // GoogleTest evaluates the streamed text only when the check fails, so error() is not asked of
    // a successful result. ASSERT rather than EXPECT leaves the test there, before value() is read
    // from a failed one.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const LabOptions& o = parsed.value();
    EXPECT_EQ(o.generations, 100);
    // No seed is a state of its own, distinct from seed 0, which a user may ask for with --seed=0.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.size, sf::Vector2u(1920, 1080));
    EXPECT_EQ(o.food, 5);
    EXPECT_EQ(o.ladybugs, 20);
    EXPECT_EQ(o.hazards, 0);
    EXPECT_FALSE(o.respawn);
    EXPECT_EQ(o.dt, 1.0f / 60.0f);
    EXPECT_EQ(o.mutation, 0.05);
    EXPECT_EQ(o.elitism, 0.2);
    EXPECT_EQ(o.receptors, SmartBug::ReceptorCoding::design);
    EXPECT_TRUE(o.load.empty());
    EXPECT_TRUE(o.save.empty());
    EXPECT_TRUE(o.csv.empty());
    EXPECT_TRUE(o.plot.empty());
    EXPECT_FALSE(o.help);
}

TEST(LabOptions, EveryOptionTakesItsValue)
{
    // Several values sit on a limit: 4294967295 is the largest 32-bit seed, and 0.999 and 0.01 are
    // the highest mutation and the lowest elitism that a sweep's error messages name.
    const Result<LabOptions> parsed = parse({"--generations", "7", "--seed", "4294967295", "--size", "640x480",
        "--food", "12", "--ladybugs", "30", "--hazards", "3", "--respawn", "--dt", "0.02", "--mutation", "0.999",
        "--elitism", "0.01", "--load", "in.txt", "--save", "out/pop.txt", "--csv", "stats.csv", "--plot", "chart.svg"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const LabOptions& o = parsed.value();
    EXPECT_EQ(o.generations, 7);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.size, sf::Vector2u(640, 480));
    EXPECT_EQ(o.food, 12);
    EXPECT_EQ(o.ladybugs, 30);
    EXPECT_EQ(o.hazards, 3);
    EXPECT_TRUE(o.respawn);
    // The time step is a float, so it is compared with 0.02f; the double 0.02 is a different
    // number and would not be equal.
    EXPECT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.mutation, 0.999);
    EXPECT_EQ(o.elitism, 0.01);
    EXPECT_EQ(o.load, "in.txt");
    EXPECT_EQ(o.save, "out/pop.txt");
    EXPECT_EQ(o.csv, "stats.csv");
    EXPECT_EQ(o.plot, "chart.svg");
}

TEST(LabOptions, ValuesMayFollowAnEqualsSignAndTimeStepsMayBeFractions)
{
    // Zero generations and seed 0 are valid, and the size may be written with a capital X.
    const Result<LabOptions> parsed = parse({"--generations=0", "--dt=1/30", "--size=1X1", "--seed=0"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed.value().generations, 0);
    // The fraction is divided in double and narrowed to float once, and the comparison is exact.
    EXPECT_EQ(parsed.value().dt, static_cast<float>(1.0 / 30.0));
    EXPECT_EQ(parsed.value().size, sf::Vector2u(1, 1));
    EXPECT_EQ(parsed.value().seed, 0u);
}

TEST(LabOptions, APopulationMaySaveBackToItsFileAndOutputsMayShareAFolder)
{
    // Loading from and saving to one file is the one shared name allowed between options; other
    // pairs are refused in the table below. The automatic save is called auto.txt and follows the
    // folder of --save: with out/pop.txt it is out/auto.txt, so a --csv of plain auto.txt does not
    // collide, whereas out/auto.txt would. 1/10000 is exactly the smallest time step accepted,
    // 0.0001.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--load", "pop.txt", "--save", "./pop.txt", "--csv", "pop.csv", "--plot", "pop.svg"},
             // The automatic save goes beside --save's file, or without --save into a folder of its own.
             {"--save", "out/pop.txt", "--csv", "auto.txt"}, {"--csv", "auto.txt"}, {"--save", "auto.txt"},
             {"--dt", "0.0001"}, {"--dt", "1/10000"},
             // An SVG's name in capitals is an SVG's name all the same.
             {"--plot", "out/Chart.SVG"}, {"--sweep", "--plot", "heatmap.svg"}}) {
        const Result<LabOptions> parsed = parse(arguments);
        // The message reads the first two arguments, so each list added above needs at least two.
        EXPECT_TRUE(parsed.ok()) << arguments[0] << " " << arguments[1] << ": " << parsed.error();
    }
}

TEST(LabOptions, ErrorsShowControlBytesOfAnArgumentAsQuestionMarks)
{
    const Result<LabOptions> parsed = parse({"--csv", "out.csv", "stray\n\x1b[31mred\x7f"});
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().find("'stray??[31mred?'"), std::string::npos) << parsed.error();
    EXPECT_EQ(parsed.error().find_first_of("\n\x1b\x7f"), std::string::npos) << parsed.error();
}

TEST(LabOptions, ASweepTakesListsRangesJobsAPartAndSummariesToJoin)
{
    const Result<LabOptions> parsed = parse({"--sweep", "--receptors", "linear,design", "--mutation", "0.001,0.005,0.02", "--elitism=0.1,0.4",
        "--hazards", "0,5", "--seeds", "3-5,9,1", "--jobs", "3", "--shard", "2/4", "--generations", "7"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const LabOptions& o = parsed.value();
    EXPECT_TRUE(o.sweep);
    // Lists keep the order in which they were typed; nothing is sorted. The same holds for the
    // codings, linear before design, and for the seeds, where 3-5,9,1 opens the range in place and
    // gives 3, 4, 5, 9, 1.
    EXPECT_EQ(o.mutations, (std::vector<double>{0.001, 0.005, 0.02}));
    EXPECT_EQ(o.elitisms, (std::vector<double>{0.1, 0.4}));
    EXPECT_EQ(o.hazardCounts, (std::vector<int>{0, 5}));
    EXPECT_EQ(o.receptorCodings,
        (std::vector<SmartBug::ReceptorCoding>{SmartBug::ReceptorCoding::linear, SmartBug::ReceptorCoding::design}));
    EXPECT_EQ(o.seeds, (std::vector<std::uint32_t>{3, 4, 5, 9, 1}));
    EXPECT_EQ(o.jobs, 3);
    // Parts divide the combinations, not the runs: here 2 codings × 3 mutation rates × 2 elitism
    // rates × 2 hazard counts = 24, enough for 4 parts. A sweep with fewer combinations than parts
    // is refused.
    EXPECT_EQ(o.shard, 2);
    EXPECT_EQ(o.shards, 4);
    EXPECT_EQ(o.generations, 7);

    // Without --seeds a sweep runs seeds 1 to 10; --merge takes every file up to the next option
    // and is a sweep by itself.
    const Result<LabOptions> joined = parse({"--merge", "a.csv", "b.csv", "c.csv", "--csv", "all.csv"});
    ASSERT_TRUE(joined.ok()) << joined.error();
    EXPECT_TRUE(joined.value().sweep);
    // The list ends at --csv because that begins with dashes; otherwise all.csv would be taken for
    // another summary to join.
    EXPECT_EQ(joined.value().merge, (std::vector<std::string>{"a.csv", "b.csv", "c.csv"}));
    EXPECT_EQ(joined.value().seeds, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(joined.value().csv, "all.csv");

    // A single run takes one value of a list option, as before.
    const Result<LabOptions> single = parse({"--mutation", "0.02", "--hazards", "4", "--receptors", "linear"});
    ASSERT_TRUE(single.ok()) << single.error();
    // Without --sweep the values land in the single fields receptors, mutation and hazards, which
    // the checks below read instead of the lists.
    EXPECT_FALSE(single.value().sweep);
    EXPECT_EQ(single.value().receptors, SmartBug::ReceptorCoding::linear);
    EXPECT_EQ(single.value().mutation, 0.02);
    EXPECT_EQ(single.value().hazards, 4);
}

TEST(LabOptions, ThreadsAreOnePerCoreForARunOfItsOwnAndOneForEachRunOfASweep)
{
    // 0 records that no --threads was given. It cannot be mistaken for a user's choice, since a
    // typed 0 is refused: the option takes 1 to 1024.
    EXPECT_EQ(parse({}).value().threads, 0);
    EXPECT_EQ(parse({"--threads", "3"}).value().threads, 3);
    const Result<LabOptions> sweep = parse({"--sweep", "--threads", "2", "--jobs", "4"});
    ASSERT_TRUE(sweep.ok()) << sweep.error();
    EXPECT_EQ(sweep.value().threads, 2);
}

TEST(LabOptions, APolicyTakesItsMarginAndTurn)
{
    const Result<LabOptions> avoid = LabOptions::parse({"--policy", "avoid", "--avoid-margin", "150", "--policy-turn", "45"});
    ASSERT_TRUE(avoid) << avoid.error();
    EXPECT_EQ(avoid.value().policy, LabOptions::Policy::avoid);
    const std::optional<HandSteering> steering = avoid.value().steering();
    ASSERT_TRUE(steering);
    // The margin is optional, so the expected value is wrapped to compare presence and number at
    // once.
    EXPECT_EQ(steering->margin(), std::optional<double>(150.0));
    // 45 degrees off the food asks for the full turn, 22.5 for half of it.
    SteeringPolicy::Sensed sensed;
    // No hazard is set, so the avoid policy steers as pursuit does: bearing over full-turn angle,
    // 22.5 / 45 = 0.5.
    sensed.targetBearing = 22.5;
    EXPECT_DOUBLE_EQ(steering->steer(sensed), 0.5);

    const Result<LabOptions> pursue = LabOptions::parse({"--policy", "pursue"});
    ASSERT_TRUE(pursue) << pursue.error();
    // Three outcomes must stay apart: avoid gives a steering with a margin, pursue gives one
    // without, and no --policy gives no steering at all.
    ASSERT_TRUE(pursue.value().steering());
    EXPECT_FALSE(pursue.value().steering()->margin());
    EXPECT_FALSE(LabOptions::parse({}).value().steering()) << "the networks steer by default";
}

// A frontier runs every 25 px up to the widest sensing range unless given its margins, on the
// sweep's default seeds unless given others.
TEST(LabOptions, AFrontierFillsInItsMarginsSensesAndSeeds)
{
    const Result<LabOptions> byDefault = LabOptions::parse({"--frontier", "f.svg", "--hazard-sense", "200", "--seeds", "4-6"});
    ASSERT_TRUE(byDefault) << byDefault.error();
    // From 0 to 200 in steps of 25 makes nine margins, both ends included. The 200 comes from
    // --hazard-sense, which also becomes the only sensing range when --frontier-sense is absent.
    EXPECT_EQ(byDefault.value().avoidMargins, (std::vector<double>{0, 25, 50, 75, 100, 125, 150, 175, 200}));
    EXPECT_EQ(byDefault.value().frontierSenses, std::vector<double>{200});
    EXPECT_EQ(byDefault.value().seeds, (std::vector<std::uint32_t>{4, 5, 6}));

    const Result<LabOptions> given = LabOptions::parse({"--frontier", "f.svg", "--frontier-sense", "100,300",
        "--avoid-margin", "0,80", "--evolved", "a", "b", "--jobs", "2"});
    ASSERT_TRUE(given) << given.error();
    // Margins that are given replace the 25 px steps altogether, even though the widest range here
    // is 300.
    EXPECT_EQ(given.value().avoidMargins, (std::vector<double>{0, 80}));
    EXPECT_EQ(given.value().frontierSenses, (std::vector<double>{100, 300}));
    // Like --merge, --evolved takes every argument up to the next option, here --jobs.
    EXPECT_EQ(given.value().evolved, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(given.value().seeds.size(), 10u);
    EXPECT_EQ(given.value().jobs, 2);
}

TEST(LabOptions, HelpIsAskedForWithEitherSpelling)
{
    EXPECT_TRUE(parse({"--help"}).value().help);
    // Help is found after other options too, not only as the first argument.
    EXPECT_TRUE(parse({"--seed", "3", "-h"}).value().help);
    const std::string usage = LabOptions::usage();
    // Each entry includes the placeholder for its value, so renaming a placeholder in the usage
    // text fails here as well.
    for (const char* entry : {"--generations N", "--receptors CODING", "--sweep", "--seeds LIST", "--jobs N", "--shard I/N", "--merge FILE...", "--threads N"})
        EXPECT_NE(usage.find(entry), std::string::npos) << entry;
    // Three newlines in a row would be two blank lines between sections.
    EXPECT_EQ(usage.find("\n\n\n"), std::string::npos) << usage;
}

// One refused command line and what its error must contain. The piece may be as short as an
// option's name, which pins only which option is blamed, or a whole sentence, which pins the
// wording as well.
struct BadArguments {
    std::vector<std::string> arguments;
    /// A piece of the one-line error.
    std::string names;
};

// GoogleTest finds this by its name and parameter type and uses it to describe a failing case. An
// empty argument is shown as '' because it would otherwise vanish from the line.
void PrintTo(const BadArguments& c, std::ostream* os)
{
    for (std::size_t i = 0; i < c.arguments.size(); ++i)
        *os << (i == 0 ? "" : " ") << (c.arguments[i].empty() ? "''" : c.arguments[i]);
}

// Two tables below instantiate this suite, under the prefixes Policies and LabOptions; the
// prefixes must differ for the test names to be distinct.
class LabOptionsRefused : public testing::TestWithParam<BadArguments> {};

TEST_P(LabOptionsRefused, WithOneLineNamingTheProblem)
{
    const Result<LabOptions> parsed = LabOptions::parse(GetParam().arguments);
    // A command line that parses ends the test here, since there would be no error to read.
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().find(GetParam().names), std::string::npos) << parsed.error();
    EXPECT_EQ(parsed.error().find('\n'), std::string::npos) << parsed.error();
}

// Most of these cases are options that do not belong together or that lack the option they serve.
// Where a line breaks two rules, the expected text also fixes which is reported: 50,50 with both
// --policy avoid and --frontier must complain of the repeated value, not of the pair. The -5 after
// --avoid-margin is read as its value and refused by range, not taken for an option.
INSTANTIATE_TEST_SUITE_P(Policies, LabOptionsRefused,
    testing::Values(BadArguments{{"--policy", "chase"}, "--policy takes pursue or avoid, not 'chase'"},
        BadArguments{{"--policy", "pursue", "--save", "a.txt"}, "--policy steers without genes: it takes no --save"},
        BadArguments{{"--policy", "avoid", "--load", "a.txt"}, "--policy steers without genes: it takes no --load"},
        BadArguments{{"--frontier", "f.svg", "--load", "a.txt"}, "--frontier steers without genes: it takes no --load"},
        BadArguments{{"--avoid-margin", "50"}, "--avoid-margin is for --policy avoid or --frontier"},
        BadArguments{{"--policy", "pursue", "--avoid-margin", "50"}, "--avoid-margin is for --policy avoid"},
        BadArguments{{"--policy", "avoid", "--avoid-margin", "50,100"}, "--avoid-margin takes a list only with --frontier"},
        BadArguments{{"--policy", "avoid", "--avoid-margin", "-5"}, "--avoid-margin takes pixels from 0 to 100000"},
        BadArguments{{"--policy", "avoid", "--avoid-margin", "50,50", "--frontier", "f.svg"}, "takes each value once"},
        BadArguments{{"--policy", "pursue", "--sweep"}, "--policy is for one run; a sweep runs the networks"},
        BadArguments{{"--policy", "pursue", "--frontier", "f.svg"}, "--frontier runs the avoid policy itself"},
        BadArguments{{"--policy-turn", "30"}, "--policy-turn is for --policy or --frontier"},
        BadArguments{{"--policy", "pursue", "--policy-turn", "200"}, "--policy-turn takes degrees from 0.1 to 180"},
        BadArguments{{"--frontier", "f.png"}, "--frontier draws SVG only"},
        BadArguments{{"--frontier", "f.svg", "--seed", "3"}, "--seed is for one run: a frontier takes --seeds"},
        BadArguments{{"--frontier", "f.svg", "--sweep"}, "--frontier is not a sweep"},
        BadArguments{{"--frontier", "f.svg", "--shard", "1/2"}, "--shard is for a sweep"},
        BadArguments{{"--frontier", "f.svg", "--hazards", "0,5"}, "--hazards takes a list only with --sweep"},
        BadArguments{{"--frontier", "f.svg", "--csv", "f.svg"}, "--csv 'f.svg' and --frontier 'f.svg' are the same file"},
        BadArguments{{"--evolved", "runs"}, "--evolved is for a frontier: add --frontier"},
        BadArguments{{"--frontier-sense", "200"}, "--frontier-sense is for a frontier: add --frontier"}));

// Many cases sit just past a limit. 4294967296 is one more than a 32-bit seed holds, and 1/10001
// is just under 0.0001. The seeds 0-4294967295 would be over four thousand million values, against
// a limit of 1000000. The large sweep has 11 mutation rates × 10 elitism rates × 10000 seeds =
// 1100000 runs, although each list is acceptable by itself. Two mutation rates make 2 combinations
// whatever the seeds, too few for 3 parts. File names are compared after tidying, so no/../a
// equals a.
INSTANTIATE_TEST_SUITE_P(LabOptions, LabOptionsRefused,
    testing::Values(BadArguments{{"--ladybugs", "21"}, "--ladybugs takes an even number"},
        BadArguments{{"--ladybugs", "0"}, "--ladybugs"}, BadArguments{{"--generations", "-1"}, "--generations"},
        BadArguments{{"--generations", "ten"}, "'ten'"}, BadArguments{{"--generations", "5x"}, "'5x'"},
        BadArguments{{"--seed", "4294967296"}, "--seed"}, BadArguments{{"--size", "1920"}, "--size"},
        BadArguments{{"--size", "0x100"}, "--size"}, BadArguments{{"--size", "100x100000000"}, "--size"},
        BadArguments{{"--food", "0"}, "--food"}, BadArguments{{"--hazards", "-2"}, "--hazards"},
        BadArguments{{"--dt", "0"}, "--dt"}, BadArguments{{"--dt", "2"}, "--dt"}, BadArguments{{"--dt", "1/0"}, "--dt"},
        BadArguments{{"--dt", "nan"}, "--dt"}, BadArguments{{"--dt", "1e-45"}, "--dt takes seconds from 0.0001 to 1"},
        BadArguments{{"--dt", "0.0000999"}, "--dt"}, BadArguments{{"--dt", "1/10001"}, "--dt"},
        BadArguments{{"--mutation", "1.5"}, "--mutation"},
        BadArguments{{"--elitism", "1"}, "--elitism"}, BadArguments{{"--elitism", "-0.1"}, "--elitism"},
        BadArguments{{"--csv", ""}, "--csv takes a file name"}, BadArguments{{"--seed"}, "--seed needs a value"},
        BadArguments{{"--respawn=yes"}, "--respawn takes no value"},
        BadArguments{{"--colour", "red"}, "unknown option '--colour'"},
        BadArguments{{"stray"}, "unexpected argument 'stray'"},
        BadArguments{{"--csv", "a.svg", "--plot", "a.svg"}, "--csv 'a.svg' and --plot 'a.svg' are the same file"},
        BadArguments{{"--csv", "a", "--save", "a"}, "--csv 'a' and --save 'a'"},
        BadArguments{{"--save", "a.svg", "--plot=a.svg"}, "--plot 'a.svg' and --save 'a.svg'"},
        BadArguments{{"--plot", "./a.svg", "--csv", "a.svg"}, "--csv 'a.svg' and --plot './a.svg'"},
        BadArguments{{"--csv", "a", "--save", "no/../a"}, "--csv 'a' and --save 'no/../a'"},
        BadArguments{{"--save", "out/pop.txt", "--csv", "out/auto.txt"},
            "--csv 'out/auto.txt' and --save's automatic save 'out/auto.txt'"},
        // A chart is SVG by its name, so it never names the automatic save.
        BadArguments{{"--plot", "auto.txt", "--save", "pop.txt"}, "--plot draws SVG only: it takes a file name ending in .svg, not 'auto.txt'"},
        BadArguments{{"--plot", "chart.png"}, "--plot draws SVG only: it takes a file name ending in .svg, not 'chart.png'"},
        BadArguments{{"--plot", "chart.svg.png"}, "--plot draws SVG only"}, BadArguments{{"--plot", "svg"}, "--plot draws SVG only"},
        BadArguments{{"--sweep", "--plot", "heatmap.png"}, "--plot draws SVG only"},
        BadArguments{{"--load", "pop.txt", "--csv", "./pop.txt"}, "--load 'pop.txt' and --csv './pop.txt'"},
        BadArguments{{"--plot", "pop.svg", "--load", "pop.svg"}, "--load 'pop.svg' and --plot 'pop.svg'"},
        // Sweeps.
        BadArguments{{"--mutation", "0.01,0.05"}, "--mutation takes a list only with --sweep"},
        BadArguments{{"--hazards", "0-5"}, "--hazards takes a list only with --sweep"},
        BadArguments{{"--receptors", "design,linear"}, "--receptors takes a list only with --sweep"},
        BadArguments{{"--receptors", "Linear"}, "--receptors takes design or linear, not 'Linear'"},
        BadArguments{{"--sweep", "--receptors", "linear,linear"}, "--receptors takes each coding once"},
        BadArguments{{"--jobs", "2"}, "--jobs is for a sweep"}, BadArguments{{"--seeds", "1-3"}, "--seeds is for a sweep"},
        BadArguments{{"--sweep", "--seed", "3"}, "--seed is for one run"},
        BadArguments{{"--sweep", "--save", "pop.txt"}, "--save is for one run"},
        BadArguments{{"--sweep", "--mutation", "0.01,2"}, "--mutation takes a rate from 0.001 to 0.999, not '2'"},
        BadArguments{{"--sweep", "--elitism", "0.1,,0.2"}, "--elitism takes a rate from 0.01 to 0.99, not ''"},
        BadArguments{{"--sweep", "--elitism", "0.1,0.2,0.1"}, "--elitism takes each rate once"},
        BadArguments{{"--sweep", "--seeds", "1-5,3"}, "--seeds takes each value once"},
        BadArguments{{"--sweep", "--seeds", "5-1"}, "--seeds takes seeds"},
        BadArguments{{"--sweep", "--seeds", "1-x"}, "'1-x'"},
        BadArguments{{"--sweep", "--seeds", "0-4294967295"}, "--seeds takes at most 1000000 values"},
        BadArguments{{"--sweep", "--hazards", "0,-5"}, "--hazards takes a whole number from 0 to 100000, not '-5'"},
        BadArguments{{"--sweep", "--jobs", "0"}, "--jobs"},
        BadArguments{{"--threads", "0"}, "--threads takes a whole number from 1 to 1024, not '0'"},
        BadArguments{{"--threads", "1025"}, "--threads takes a whole number from 1 to 1024, not '1025'"},
        BadArguments{{"--sweep", "--shard", "3/2"}, "--shard takes I/N"},
        BadArguments{{"--sweep", "--shard", "0/2"}, "--shard takes I/N"},
        BadArguments{{"--sweep", "--shard", "2"}, "--shard takes I/N"},
        BadArguments{{"--sweep", "--mutation", "0.01,0.05", "--shard", "1/3"},
            "--shard 1/3: the sweep has only 2 combinations"},
        BadArguments{{"--sweep", "--mutation", "0.001,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,0.999", "--elitism",
                         "0.01,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9", "--seeds", "1-10000"},
            "--sweep: 1100000 runs are more than 1000000"},
        BadArguments{{"--merge"}, "--merge needs a value"},
        BadArguments{{"--merge", "a.csv", "--shard", "1/1"}, "--merge joins every part of a sweep: it takes no --shard"},
        BadArguments{{"--merge", "a.csv", "b.csv", "--csv", "./b.csv"}, "--merge 'b.csv' and --csv './b.csv' are the same file"},
        BadArguments{{"--sweep=yes"}, "--sweep takes no value"}));
