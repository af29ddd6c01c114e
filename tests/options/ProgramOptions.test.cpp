/*
 * Checks how command-line arguments become a ProgramOptions: which are refused and in what words,
 * what values follow when none are given, and how repeated or combined options settle. Each test
 * hands an argument list straight to parse and reads either the error text or the parsed fields,
 * so no program is started. Some tests put the same arguments through LabOptions, because the two
 * programs share options and must describe them alike. The later tests also read the help and
 * version texts and touch the disk: one reads the project's CMakeLists.txt, another creates and
 * removes a video file.
 */
#include "options/ProgramOptions.hpp"

#include "lab/LabOptions.hpp"
#include "simulation/Presets.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
// One command line that must be refused. The error is kept without the " (see --help)" ending,
// which the test adds, so a change to that ending is made in one place.
struct BadArguments {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

class ProgramOptionsRefuse : public testing::TestWithParam<BadArguments> {};

// Compares the whole message, so any change of wording in the parser has to be repeated in the
// table below. The search for a line break is a check of its own: it would still catch a message
// of two lines if someone copied such a text into the table.
TEST_P(ProgramOptionsRefuse, WithOneLineNamingTheOption)
{
    const Result<ProgramOptions> parsed = ProgramOptions::parse(GetParam().arguments);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), GetParam().error + " (see --help)");
    EXPECT_EQ(parsed.error().find('\n'), std::string::npos);
}

// The last argument turns each case's name into the test's name, which is why the names are unique
// and hold only letters: GoogleTest accepts no spaces or dashes there. Several cases sit right at
// a limit, such as 4294967296, one above the largest seed, and 21 ladybugs, which is in range but
// odd.
INSTANTIATE_TEST_SUITE_P(ProgramOptions, ProgramOptionsRefuse,
    testing::Values(
        BadArguments{"SpeedNotAPowerOfTwo", {"--speed", "3"}, "--speed takes 1, 2, 4, 8, 16 or max, not '3'"},
        BadArguments{"SpeedAboveSixteen", {"--speed", "32"}, "--speed takes 1, 2, 4, 8, 16 or max, not '32'"},
        BadArguments{"SpeedMaxInCapitals", {"--speed", "MAX"}, "--speed takes 1, 2, 4, 8, 16 or max, not 'MAX'"},
        BadArguments{"SpeedZero", {"--speed", "0"}, "--speed takes 1, 2, 4, 8, 16 or max, not '0'"},
        BadArguments{"UnknownPreset", {"--preset", "fast"}, "--preset takes design or best, not 'fast'"},
        BadArguments{"MutationAboveOne", {"--mutation", "1.5"}, "--mutation takes a rate from 0.001 to 0.999, not '1.5'"},
        BadArguments{"ElitismOfOne", {"--elitism", "1"}, "--elitism takes a rate from 0.01 to 0.99, not '1'"},
        BadArguments{"ReceptorsUnknown", {"--receptors", "round"}, "--receptors takes design or linear, not 'round'"},
        BadArguments{"MutationList", {"--mutation", "0.1,0.2"}, "--mutation takes a rate from 0.001 to 0.999, not '0.1,0.2'"},
        BadArguments{"OddLadybugs", {"--ladybugs", "21"},
            "--ladybugs takes an even number from 2 to 1000000 (ladybugs breed in pairs), not '21'"},
        BadArguments{"NoFood", {"--food", "0"}, "--food takes a whole number from 1 to 1000000, not '0'"},
        BadArguments{"NegativeHazards", {"--hazards", "-1"}, "--hazards takes a whole number from 0 to 100000, not '-1'"},
        BadArguments{"SeedTooLarge", {"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
        BadArguments{"HazardSenseText", {"--hazard-sense", "far"}, "--hazard-sense takes pixels from 0 to 100000, not 'far'"},
        BadArguments{"FitnessFloorUnknown", {"--fitness-floor", "never"}, "--fitness-floor takes step or end, not 'never'"},
        BadArguments{"EmptyCsv", {"--csv", ""}, "--csv takes a file name, not an empty one"},
        BadArguments{"RecordOfAnotherKind", {"--record", "run.avi"}, "--record 'run.avi' must end in .mp4 or .mkv"},
        BadArguments{"RecordIntoNoFolder", {"--record", "/no/such/folder/run.mp4"},
            "--record '/no/such/folder/run.mp4': the folder '/no/such/folder' does not exist"},
        BadArguments{"SpeedWithoutValue", {"--speed"}, "--speed needs a value"},
        BadArguments{"FlagWithValue", {"--respawn=yes"}, "--respawn takes no value"},
        BadArguments{"UnknownOption", {"--generations", "5"}, "unknown option '--generations'"},
        BadArguments{"TwoFiles", {"a.txt", "b.txt"}, "takes one population file, not 'a.txt' and 'b.txt'"},
        BadArguments{"ControlBytesShownAsQuestionMarks", {"--speed", "\x1b[2J"}, "--speed takes 1, 2, 4, 8, 16 or max, not '?[2J'"}),
    [](const testing::TestParamInfo<BadArguments>& info) { return std::string(info.param.name); });

TEST(ProgramOptions, NoArgumentsAreTheDesignsStart)
{
    const Result<ProgramOptions> parsed = ProgramOptions::parse({});
    ASSERT_TRUE(parsed);
    const ProgramOptions& o = parsed.value();
    // A default Rules supplies the expected rates and coding, so this test follows a change of the
    // design's values. The start options further down are written as numbers and have to be
    // changed by hand.
    const Rules design;
    EXPECT_EQ(o.mutation, design.mutationRate);
    EXPECT_EQ(o.elitism, design.elitismRate);
    EXPECT_EQ(o.receptors, design.receptorCoding);
    EXPECT_TRUE(o.hazardRules.isDefault());
    EXPECT_EQ(o.speed, 1);
    EXPECT_FALSE(o.maxSpeed);
    EXPECT_EQ(o.food, 5);
    EXPECT_EQ(o.ladybugs, 20);
    EXPECT_EQ(o.hazards, 0);
    EXPECT_FALSE(o.respawn);
    // Without --seed the field is empty rather than 0, since 0 is a seed the user may ask for.
    EXPECT_FALSE(o.seed);
    EXPECT_TRUE(o.file.empty());
    EXPECT_TRUE(o.csv.empty());
}

TEST(ProgramOptions, APresetSetsItsRulesAndOptionsBesideItWinInEitherOrder)
{
    // The same options in both orders. A parser that simply applied each option as it came would
    // pass the first list and fail the second, where the preset would overwrite the 0.01.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--preset", "best", "--mutation", "0.01"},
             std::vector<std::string>{"--mutation", "0.01", "--preset", "best"}}) {
        const Result<ProgramOptions> parsed = ProgramOptions::parse(arguments);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed.value().mutation, 0.01);
        // Elitism and receptors were not given on their own, so these two lines prove that the
        // preset was applied and that only the mutation rate was overridden.
        EXPECT_EQ(parsed.value().elitism, Presets::named("best")->rules.elitismRate);
        EXPECT_EQ(parsed.value().receptors, LadybugBrain::ReceptorCoding::linear);
    }
}

TEST(ProgramOptions, TakesAFileByAnyPathAndEveryStartOption)
{
    // The file comes first here and its path holds both ".." and a space. It must arrive
    // unchanged, as one argument.
    const Result<ProgramOptions> parsed = ProgramOptions::parse({"../pops/a b.txt", "--speed", "16", "--seed", "7",
        "--food", "9", "--ladybugs", "40", "--hazards", "3", "--respawn", "--csv", "run.csv", "--hazard-sense", "200"});
    ASSERT_TRUE(parsed) << parsed.error();
    const ProgramOptions& o = parsed.value();
    EXPECT_EQ(o.file, "../pops/a b.txt");
    EXPECT_EQ(o.speed, 16);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.food, 9);
    EXPECT_EQ(o.ladybugs, 40);
    EXPECT_EQ(o.hazards, 3);
    EXPECT_TRUE(o.respawn);
    EXPECT_EQ(o.csv, "run.csv");
    // Read through rules() rather than from a field, which also covers the step that turns the
    // options into the simulation's Rules.
    EXPECT_EQ(o.rules().hazards.senseRange, 200.0);
}

TEST(ProgramOptions, SpeedMaxKeepsTheSpeedBeforeItAndALaterSpeedWins)
{
    // "max" is a flag beside the speed, not a speed value: the number stays at its default of 1
    // while maxSpeed is set.
    const Result<ProgramOptions> max = ProgramOptions::parse({"--speed", "max"});
    ASSERT_TRUE(max) << max.error();
    EXPECT_TRUE(max.value().maxSpeed);
    EXPECT_EQ(max.value().speed, 1);
    // A later number must clear the flag as well as set the speed; otherwise the 8 would be stored
    // and maxSpeed would still be on.
    const Result<ProgramOptions> thenEight = ProgramOptions::parse({"--speed", "max", "--speed", "8"});
    ASSERT_TRUE(thenEight) << thenEight.error();
    EXPECT_FALSE(thenEight.value().maxSpeed);
    EXPECT_EQ(thenEight.value().speed, 8);
}

TEST(ProgramOptions, TheLabRefusesTheSharedOptionsWithTheSameWords)
{
    // Only the two errors are compared with each other, so the wording may change as long as it
    // changes for both programs.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--preset", "fast"},
             std::vector<std::string>{"--ladybugs", "3"}, std::vector<std::string>{"--hazard-place", "-2"},
             std::vector<std::string>{"--elitism", "1"}}) {
        const Result<ProgramOptions> program = ProgramOptions::parse(arguments);
        const Result<LabOptions> lab = LabOptions::parse(arguments);
        ASSERT_FALSE(program);
        ASSERT_FALSE(lab);
        EXPECT_EQ(program.error(), lab.error());
    }
}

TEST(ProgramOptions, TheLabTakesThePresetToo)
{
    const Result<LabOptions> lab = LabOptions::parse({"--preset", "best"});
    ASSERT_TRUE(lab) << lab.error();
    // These are the preset's values written out, unlike the program's test above, which looks them
    // up in Presets. Tuning "best" means changing them here too.
    EXPECT_EQ(lab.value().mutation, 0.005);
    EXPECT_EQ(lab.value().elitism, 0.8);
    EXPECT_EQ(lab.value().receptors, LadybugBrain::ReceptorCoding::linear);
}

/// The lines of a --help text that begin with `entry` after their indent, with the lines that
/// continue its description.
std::string helpEntry(const std::string& help, const std::string& entry)
{
    // The line break and exactly two spaces tie the match to the start of an option's own line, so
    // a mention of the option inside another description is not taken for its entry.
    const std::size_t at = help.find("\n  " + entry);
    if (at == std::string::npos)
        return {};
    // Starts just past the line break that was found, so the first search finds the end of the
    // entry's own line. Each further round goes on while the next line begins with three spaces.
    // At the very end of the text the comparison sees an empty rest, which differs, and the loop
    // stops.
    std::size_t end = at + 1;
    // Continuation lines stand deeper than an option's own line.
    do
        end = help.find('\n', end + 1);
    while (end != std::string::npos && help.compare(end + 1, 3, "   ") == 0);
    // Leaves out the line breaks on both sides: with at = 10 and end = 50 it takes the 39
    // characters from 11 to 49. If no line break follows, it takes the rest of the text.
    return help.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

TEST(ProgramOptions, HelpShowsTheFileOnTheUsageLineAndEachProgramsOwnWordsForThreads)
{
    const std::string program = ProgramOptions::usage();
    const std::string lab = LabOptions::usage();
    EXPECT_EQ(program.substr(0, program.find('\n')), "Usage: vivarium [options] [FILE]");
    EXPECT_EQ(lab.substr(0, lab.find('\n')), "Usage: vivarium-lab [options]");

    // Cutting out the single entry matters for the "sweep" check, which would otherwise fail on
    // that word anywhere else in the help.
    const std::string programThreads = helpEntry(program, "--threads N");
    const std::string labThreads = helpEntry(lab, "--threads N");
    ASSERT_FALSE(programThreads.empty()) << program;
    ASSERT_FALSE(labThreads.empty()) << lab;
    EXPECT_NE(programThreads.find("one per processor core"), std::string::npos) << programThreads;
    EXPECT_EQ(programThreads.find("sweep"), std::string::npos) << programThreads;
    EXPECT_NE(labThreads.find("in a sweep, one per run"), std::string::npos) << labThreads;
}

TEST(ProgramOptions, BothProgramsTellTheProjectsVersion)
{
    EXPECT_TRUE(ProgramOptions::parse({"--version"}).value().version);
    EXPECT_TRUE(LabOptions::parse({"--version"}).value().version);
    // The version as the top CMakeLists.txt gives it: project(Vivarium VERSION x.y ...).
    std::ifstream lists(VIVARIUM_SOURCE_DIR "/CMakeLists.txt");
    std::stringstream text;
    text << lists.rdbuf();
    std::smatch found;
    // The match results point into the searched string, so it needs a name and must outlive them.
    // If the file cannot be opened the string is empty, and the assertion below fails instead of
    // comparing with an empty version.
    const std::string content = text.str();
    ASSERT_TRUE(std::regex_search(content, found, std::regex(R"(project\(Vivarium VERSION ([0-9.]+))")));
    EXPECT_EQ(ProgramOptions::versionText(), "vivarium " + found[1].str() + "\n");
    EXPECT_EQ(LabOptions::versionText(), "vivarium-lab " + found[1].str() + "\n");
}
}

TEST(ProgramOptions, ARecordingTakesANewFileAndNeverReplacesOne)
{
    const std::string existing = testing::TempDir() + "vivarium-recorded-before.mp4";
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before parse looks for it.
    std::ofstream(existing) << "an earlier video";
    const Result<ProgramOptions> refused = ProgramOptions::parse({"--record", existing});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
        "--record '" + existing + "' exists; a video never replaces a file, choose a new name (see --help)");
    // With the file gone, the very same path must be accepted, which shows that its existence
    // alone caused the refusal.
    std::remove(existing.c_str());

    const Result<ProgramOptions> taken = ProgramOptions::parse({"--record", existing});
    ASSERT_TRUE(taken) << taken.error();
    EXPECT_EQ(taken.value().record, existing);
    EXPECT_TRUE(ProgramOptions::parse({}).value().record.empty());
}
