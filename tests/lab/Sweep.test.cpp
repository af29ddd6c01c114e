/*
 * Runs whole sweeps and compares what they leave behind: status, output, error line, files and
 * records. `run` drives a sweep inside this process and `launch` starts the real program; the
 * tests read the text of either from `out` and `err`, so it has to be checked before the next call
 * replaces it. `smallSweep` supplies the shared options. Tests of joining first run the shards
 * into files, then pass those files to a sweep with `merge` set, which must describe the same
 * sweep as the shards did.
 */
#include "lab/Sweep.hpp"

#include "statistics/CsvWriter.hpp"
#include "lab/LabRun.hpp"
#include "lab/Receptors.hpp"
#include "lab/SweepPlan.hpp"
#include "lab/SweepSummary.hpp"
#include "support/AppTesting.hpp"
#include "support/LabProgram.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// A small sweep: four combinations on two seeds, with hazards and respawning food.
LabOptions smallSweep()
{
    // Two hazard counts times two mutations give four combinations, so a summary has 5 lines with
    // its header, and two seeds make 8 runs. Tests below rely on these counts.
    LabOptions o;
    o.sweep = true;
    o.generations = 3;
    o.respawn = true;
    o.hazardCounts = {0, 2};
    o.hazards = 0;
    o.mutations = {0.01, 0.2};
    o.mutation = 0.01;
    o.seeds = {5, 6};
    return o;
}

// Renders records through the same writer that a run's statistics use, so the text can be compared
// with a file. An empty list gives the header alone.
std::string csvOf(const std::vector<GenerationRecord>& records)
{
    std::ostringstream out;
    CsvWriter::writeHeader(out);
    for (const GenerationRecord& record : records)
        CsvWriter::writeRow(out, record);
    return out.str();
}

// NaN stands for a figure that does not exist and never equals itself, so two missing figures need
// their own clause to count as the same.
bool sameFigure(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Compares doubles exactly, without a tolerance: a repeated run has to give the same numbers, not
// merely close ones. A new field of the record has to be added here, or a difference in it goes
// unnoticed.
bool identical(const GenerationRecord& a, const GenerationRecord& b)
{
    return a.generation == b.generation && a.population == b.population && sameFigure(a.bestFitness, b.bestFitness)
        && sameFigure(a.averageFitness, b.averageFitness) && a.foodEaten == b.foodEaten
        && sameFigure(a.simulatedSeconds, b.simulatedSeconds) && sameFigure(a.pursuitEfficiency, b.pursuitEfficiency)
        && sameFigure(a.hazardExposure, b.hazardExposure);
}

// Keeps the last sweep alive after `run` returns, so that a test can still ask for its records.
// The streams are local to `run` and their text is copied out.
class SweepTest : public LabProgram {
protected:
    /// Runs the sweep as the program does; what it says is caught.
    int run(const LabOptions& o)
    {
        std::ostringstream output;
        std::ostringstream errors;
        // Each call replaces the sweep of the call before, and with it the records that
        // `sweep->runRecords()` refers to.
        sweep = std::make_unique<Sweep>(o);
        const int status = sweep->run(output, errors, false);
        out = output.str();
        err = errors.str();
        return status;
    }

    /// The sweep that `run` ran last.
    std::unique_ptr<Sweep> sweep;
};

} // namespace

TEST_F(SweepTest, EveryRunGivesExactlyTheNumbersOfASingleRun)
{
    LabOptions o = smallSweep();
    // The second coding doubles the combinations to 8, which with two seeds makes 16 runs, shared
    // by two jobs.
    o.receptorCodings = {SmartBug::ReceptorCoding::design, SmartBug::ReceptorCoding::linear};
    o.jobs = 2;
    ASSERT_EQ(run(o), LabRun::done) << err;
    const std::vector<std::vector<GenerationRecord>> records = sweep->runRecords();
    const SweepPlan plan(o);
    ASSERT_EQ(records.size(), plan.combinations().size() * o.seeds.size());

    // The records are ordered by combination, then by seed in the order of `o.seeds`. `r` walks
    // them from 0 to 15 in step with both loops, so it must advance once per seed.
    std::size_t r = 0;
    for (const SweepPlan::Combination& combination : plan.combinations()) {
        for (const std::uint32_t seed : o.seeds) {
            std::ostringstream arguments;
            // A stream prints six significant digits by default, enough for 0.01 and 0.2 to be
            // parsed back as the same values. A mutation with more digits would start a different
            // run here.
            arguments << "--seed " << seed << " --generations 3 --respawn --receptors "
                      << Receptors::name(combination.receptors) << " --hazards " << combination.hazards
                      << " --mutation " << combination.mutation << " --elitism " << combination.elitism;
            SCOPED_TRACE(arguments.str());
            ASSERT_EQ(records[r].size(), 3u);

            // The program run by itself, from a shell, as a person would.
            ASSERT_EQ(launch(arguments.str() + " --csv " + file("single.csv")), 0) << err;
            // This compares the figures only as far as the CSV prints them; the comparison in this
            // process below covers the digits that printing drops.
            EXPECT_EQ(csvOf(records[r]), TempFolder::contentsOf(file("single.csv")));

            // And to the bit, in this process.
            std::ostringstream quiet;
            std::ostringstream complaints;
            LabRun single(plan.runOptions(combination, seed));
            ASSERT_EQ(single.run(quiet, complaints, false), LabRun::done) << complaints.str();
            // Must stop the test on a mismatch, since the loop below indexes both lists with the
            // same `g`.
            ASSERT_EQ(single.records().size(), records[r].size());
            for (std::size_t g = 0; g < records[r].size(); ++g)
                EXPECT_TRUE(identical(single.records()[g], records[r][g])) << "generation " << g;
            ++r;
        }
    }
}

TEST_F(SweepTest, TheSummaryIsTheSameWhateverTheJobsAndTheShards)
{
    LabOptions o = smallSweep();
    o.jobs = 1;
    o.csv = file("one.csv");
    ASSERT_EQ(run(o), LabRun::done) << err;
    // The single-job summary is the reference for everything that follows: three jobs and the
    // joined shards must give exactly these bytes, whatever order their runs end in.
    const std::string whole = TempFolder::contentsOf(o.csv);
    EXPECT_EQ(lineCount(whole), 5);
    EXPECT_TRUE(out.empty()) << "the summary went to its file";

    o.jobs = 3;
    o.csv = file("three.csv");
    ASSERT_EQ(run(o), LabRun::done) << err;
    EXPECT_EQ(TempFolder::contentsOf(o.csv), whole);

    // Three parts of 1, 1 and 2 combinations, joined in any order.
    std::vector<std::string> parts;
    for (int part = 1; part <= 3; ++part) {
        LabOptions shard = smallSweep();
        shard.jobs = 2;
        shard.shard = part;
        shard.shards = 3;
        shard.csv = file("part" + std::to_string(part) + ".csv");
        ASSERT_EQ(run(shard), LabRun::done) << err;
        // A header and one combination make 2 lines; the third part holds two combinations, so 3
        // lines.
        EXPECT_EQ(lineCount(TempFolder::contentsOf(shard.csv)), part == 3 ? 3 : 2);
        // Inserting at the front hands the parts over as 3, 2, 1, so the join has to restore the
        // order of the sweep itself.
        parts.insert(parts.begin(), shard.csv);
    }
    // The join takes the full options of the sweep again, without a shard, because they tell it
    // which combinations and seeds to expect.
    LabOptions join = smallSweep();
    join.merge = parts;
    join.plot = file("joined.svg");
    ASSERT_EQ(run(join), LabRun::done) << err;
    EXPECT_EQ(out, whole) << "without --csv the summary goes to standard output";
    // Joining only reads files: no run took place, so there are no records, and the heatmap is
    // drawn from the rows that were read.
    EXPECT_TRUE(sweep->runRecords().empty());
    EXPECT_NE(TempFolder::contentsOf(join.plot).find("class=\"cell\""), std::string::npos);
}

namespace {

// One way to spoil a correct join, with the message it must cause. `change` is a plain function
// pointer, so the lambdas below cannot capture anything and receive the folder as an argument.
struct BadJoin {
    // Also becomes the end of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    /// Changes the parts of a two-part sweep (first and second, in that order) or the join.
    void (*change)(std::vector<std::string>& parts, LabOptions& join, const std::string& dir);
    /// A piece of the one line said.
    const char* says;
};

// Googletest finds this by argument-dependent lookup and prints the name of a failing case instead
// of its raw bytes. It has to stay in the namespace of `BadJoin`.
void PrintTo(const BadJoin& c, std::ostream* os)
{
    *os << c.name;
}

/// Every row of a summary file, after its header, as `change` rewrites it.
void rewriteRows(const std::string& path, std::string (*change)(const std::string& row))
{
    // The whole file is in memory before the stream at the end truncates the same path.
    std::istringstream in(TempFolder::contentsOf(path));
    std::string text;
    std::string line;
    std::getline(in, line);
    text += line + "\n";
    while (std::getline(in, line))
        text += change(line) + "\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Takes the sweep fixture and adds a parameter to it, so the cases can call `run` and use the
// folder.
class SweepJoinRefused : public SweepTest, public testing::WithParamInterface<BadJoin> {};

} // namespace

TEST_P(SweepJoinRefused, WithOneLineAndStatusTwoAndNoOutput)
{
    std::vector<std::string> parts;
    for (int part = 1; part <= 2; ++part) {
        LabOptions shard = smallSweep();
        // One generation keeps the shards short. The join below sets it too; otherwise every case
        // would be refused for its generations.
        shard.generations = 1;
        shard.jobs = 2;
        shard.shard = part;
        shard.shards = 2;
        shard.csv = file("part" + std::to_string(part) + ".csv");
        ASSERT_EQ(run(shard), LabRun::done) << err;
        // Part 1 holds hazards 0 with both mutations and part 2 hazards 2 with both. The messages
        // expected below depend on this split.
        parts.push_back(shard.csv);
    }
    LabOptions join = smallSweep();
    join.generations = 1;
    join.csv = file("joined.csv");
    // Has to come before `merge` is set, since it may add, drop or rewrite parts as well as change
    // the options of the join.
    GetParam().change(parts, join, folder.dir());
    join.merge = parts;
    EXPECT_EQ(run(join), LabRun::refused);
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
    // A refused join must not leave even an empty summary behind.
    EXPECT_FALSE(std::filesystem::exists(join.csv));
    EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(Sweep, SweepJoinRefused,
    testing::Values(
        BadJoin{"APartMissing", [](std::vector<std::string>& parts, LabOptions&, const std::string&) { parts.pop_back(); },
            "no part holds design receptors, hazards 2, mutation 0.01, elitism 0.2"},
        BadJoin{"APartTwice",
            [](std::vector<std::string>& parts, LabOptions&, const std::string&) { parts.push_back(parts.front()); },
            "part1.csv' line 2: design receptors, hazards 0, mutation 0.01, elitism 0.2 is in"},
        BadJoin{"MoreSeeds", [](std::vector<std::string>&, LabOptions& join, const std::string&) { join.seeds = {5, 6, 7}; },
            "part1.csv' line 2: seeds 5,6 of 1 generations, where the sweep runs seeds 5-7 of 1"},
        BadJoin{"AsManyOtherSeeds", [](std::vector<std::string>&, LabOptions& join, const std::string&) { join.seeds = {7, 8}; },
            "part1.csv' line 2: seeds 5,6 of 1 generations, where the sweep runs seeds 7,8 of 1"},
        BadJoin{"TheSeedsInAnotherOrder",
            [](std::vector<std::string>&, LabOptions& join, const std::string&) { join.seeds = {6, 5}; },
            "seeds 5,6 of 1 generations, where the sweep runs seeds 6,5 of 1"},
        // The second part as --seeds 7,8 would have written it: as many seeds, but others.
        BadJoin{"APartOfOtherSeeds",
            [](std::vector<std::string>& parts, LabOptions&, const std::string&) {
                // The seed list is the last field and separates its seeds with blanks, so cutting
                // at the last comma removes exactly that list: "5 6" becomes "7 8".
                rewriteRows(parts[1], [](const std::string& row) { return row.substr(0, row.rfind(',')) + ",7 8"; });
            },
            "part2.csv' line 2: seeds 7,8 of 1 generations, where the sweep runs seeds 5,6 of 1"},
        BadJoin{"APartThatDoesNotNameItsSeeds",
            [](std::vector<std::string>& parts, LabOptions&, const std::string&) {
                // Rows and header must both lose the seed list to form a valid older summary; with
                // only one changed, the file would be refused for another reason.
                rewriteRows(parts[1], [](const std::string& row) { return row.substr(0, row.rfind(',')); });
                const std::string rows = TempFolder::contentsOf(parts[1]);
                // `rows` was read before this truncates the file. The text appended starts with
                // the line break after the old header, so no break is added.
                std::ofstream(parts[1], std::ios::binary | std::ios::trunc)
                    << SweepSummary::headerWithoutSeeds << rows.substr(rows.find('\n'));
            },
            "part2.csv' line 2: it does not name its seeds (it was written before summaries did); run its part again"},
        BadJoin{"OtherGenerations",
            [](std::vector<std::string>&, LabOptions& join, const std::string&) { join.generations = 2; },
            "seeds 5,6 of 1 generations, where the sweep runs seeds 5,6 of 2"},
        BadJoin{"AnotherCombination",
            [](std::vector<std::string>&, LabOptions& join, const std::string&) { join.mutations = {0.01, 0.3}; },
            "design receptors, hazards 0, mutation 0.2, elitism 0.2 is no combination of the sweep"},
        BadJoin{"NoSummary",
            [](std::vector<std::string>& parts, LabOptions&, const std::string& dir) {
                // The temporary stream closes at the end of the statement, so the text is on disk
                // before the join reads it.
                std::ofstream(dir + "stats.csv") << "generation,population\n";
                parts.push_back(dir + "stats.csv");
            },
            "stats.csv': line 1: not the header of a sweep's summary"},
        BadJoin{"AMissingFile",
            [](std::vector<std::string>& parts, LabOptions&, const std::string& dir) { parts.push_back(dir + "none.csv"); },
            "none.csv': No such file"}),
    [](const testing::TestParamInfo<BadJoin>& info) { return info.param.name; });

TEST_F(SweepTest, ARunThatFailsStopsTheSweepWithItsOneLine)
{
    // All 8 runs would fail on the same missing file, two of them possibly at once, yet only one
    // line may be reported.
    LabOptions o = smallSweep();
    o.jobs = 2;
    o.load = file("missing.txt");
    EXPECT_EQ(run(o), LabRun::refused);
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_EQ(err.rfind("vivarium-lab: Could not load a population from '" + o.load + "'", 0), 0u) << err;
    EXPECT_TRUE(out.empty()) << "no summary of runs that did not run";
}

TEST_F(SweepTest, TheProgramWritesTheSummaryOnStandardOutput)
{
    ASSERT_EQ(launch("--sweep --mutation 0.01,0.05 --seeds 1-2 --generations 2 --jobs 2"), 0) << err;
    EXPECT_EQ(err, "") << "no progress bar when standard error is no terminal";
    ASSERT_EQ(lineCount(out), 3) << out;
    EXPECT_EQ(out.rfind("receptors,hazards,mutation,elitism,seeds,generations,", 0), 0u) << out;
    // After the four values of the combination come the number of seeds and the number of
    // generations, here both 2.
    EXPECT_NE(out.find("\ndesign,0,0.01,0.2,2,2,"), std::string::npos) << out;
    EXPECT_NE(out.find("\ndesign,0,0.05,0.2,2,2,"), std::string::npos) << out;
}

TEST_F(SweepTest, OutputsThatCannotBeWrittenAreRefusedBeforeAnyRun)
{
    for (const bool chart : {false, true}) {
        LabOptions o = smallSweep();
        // So many generations would keep the test busy for very long if a run began before the
        // outputs were checked.
        o.generations = 1000000;
        (chart ? o.plot : o.csv) = chart ? folder.dir() : file("no/summary.csv");
        EXPECT_EQ(run(o), LabRun::refused);
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find(chart ? "Is a directory" : "does not exist"), std::string::npos) << err;
        EXPECT_TRUE(sweep->runRecords().empty());
    }
}

// The summary replaces nothing but an earlier summary, of either form: a population file or a
// run's statistics named by mistake are left as they were, before any run.
TEST_F(SweepTest, TheSummaryReplacesOnlyAnEarlierSummary)
{
    struct Existing {
        const char* name;
        std::string contents;
        bool replaced;
    };
    // The first two stand for files that a mistyped name could destroy. `csvOf({})` is just the
    // header of a run's statistics, which shows that the first line alone decides.
    const Existing existing[] = {
        {"pop.txt", fileHeader(4) + fileChromosomes(20), false},
        {"stats.csv", csvOf({}), false},
        {"summary.csv", std::string(SweepSummary::header) + "\n", true},
        {"older.csv", std::string(SweepSummary::headerWithoutSeeds) + "\n", true},
    };
    for (const Existing& before : existing) {
        SCOPED_TRACE(before.name);
        LabOptions o = smallSweep();
        o.generations = 1;
        o.csv = file(before.name);
        // Closed at the end of the statement, so the sweep finds the complete earlier contents.
        std::ofstream(o.csv, std::ios::binary) << before.contents;
        if (before.replaced) {
            ASSERT_EQ(run(o), LabRun::done) << err;
            EXPECT_EQ(lineCount(TempFolder::contentsOf(o.csv)), 5);
        } else {
            EXPECT_EQ(run(o), LabRun::refused);
            EXPECT_EQ(err, "vivarium-lab: cannot write '" + o.csv
                    + "': its first line is not the header of a sweep's summary, so it is left as it is\n");
            // The refusal must leave every byte in place, so opening the file for writing before
            // looking at its header would fail here.
            EXPECT_EQ(TempFolder::contentsOf(o.csv), before.contents);
            EXPECT_TRUE(sweep->runRecords().empty());
        }
    }
}

TEST_F(SweepTest, CtrlCStopsEveryRunAfterItsStepAndWritesTheSummaryOfWhatEnded)
{
    // Two quick combinations and two that a second cannot finish, on two threads: the quick
    // ones end, the others are stopped.
    const std::string arguments = "--sweep --generations 100000 --seeds 1-2 --mutation 0.01,0.05 --jobs 2 --csv "
        + file("sweep.csv");
    // The message below counts on none of the 4 runs, two mutations on two seeds, reaching its
    // last generation before the signal. Fewer generations could let one end and change the count.
    ASSERT_EQ(launch(arguments, ctrlCAfter(1)), LabRun::interrupted) << err;
    EXPECT_EQ(err, "vivarium-lab: stopped after 0 of 4 runs; the summary holds the combinations whose runs all "
                   "ended\n");
    const std::string summary = TempFolder::contentsOf(file("sweep.csv"));
    EXPECT_EQ(summary.rfind("receptors,hazards,mutation,elitism,seeds,generations,", 0), 0u) << summary;
    // Only the header: no combination had both of its seeds finished.
    EXPECT_EQ(lineCount(summary), 1) << summary;
}
