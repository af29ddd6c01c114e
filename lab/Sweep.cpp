/*
 * Runs a grid of simulations, or joins summaries that earlier runs wrote, and turns the result
 * into a CSV table and a heatmap. `run` checks both output paths first, fills `summary` through
 * either `runPlan` or `joinParts`, and only then formats and writes, so both ways share the output
 * code. Both build a `SweepPlan` from the same options and add rows in its order. An interrupted
 * sweep still writes the combinations it finished, while a failed run or join returns before any
 * table or heatmap is written.
 */
#include "lab/Sweep.hpp"

#include "lab/ParallelRuns.hpp"
#include "lab/Heatmap.hpp"
#include "lab/LabRun.hpp"
#include "lab/ProgressBar.hpp"
#include "lab/Receptors.hpp"
#include "lab/SweepPlan.hpp"
#include "lab/LabMessage.hpp"
#include "persistence/AtomicFile.hpp"
#include "statistics/CsvFile.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
/// Rates in error lines as the summary writes them.
constexpr int rateDigits = 10;

/// A combination as an error line names it.
std::string named(const SweepPlan::Combination& combination)
{
    // The classic locale keeps a global locale from writing decimal commas or grouping digits.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(rateDigits);
    text << Receptors::name(combination.receptors) << " receptors, hazards " << combination.hazards << ", mutation "
         << combination.mutation << ", elitism " << combination.elitism;
    return text.str();
}

/// Whether `path` can be written; if not, why: the folder it goes in must take new files.
Result<> writable(const std::string& path)
{
    // With an error code the filesystem calls return false on a problem instead of throwing.
    std::error_code error;
    if (fs::is_directory(path, error))
        return Result<>::failure(std::strerror(EISDIR));
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name such as "out.csv" has an empty parent path and goes in the current folder.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (!fs::is_directory(folder, error))
        return Result<>::failure("the folder " + folder + " does not exist");
    if (::access(folder.c_str(), W_OK) != 0)
        return Result<>::failure(std::strerror(errno));
    return {};
}

// Text for the heatmap about the settings that stay the same across the combinations; the swept
// ones are left out.
std::string describe(const LabOptions& options)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "seeds " << LabOptions::seedsText(options.seeds) << ", " << options.generations << " generations, " << options.size.x
         << "x" << options.size.y << " px, " << options.food << " food" << (options.respawn ? " (respawning)" : "")
         << ", " << options.ladybugs << " ladybugs, dt " << options.dt << " s";
    return text.str();
}
}

Sweep::Sweep(LabOptions options)
    : options(std::move(options))
{
}

int Sweep::availableCores()
{
    cpu_set_t cores;
    // The affinity mask counts only the cores granted to this process: one bound to 4 of 16 cores
    // gets 4. If the call fails, the number of cores online stands in, and the floor of 1 covers a
    // failure of that too.
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
    return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

int Sweep::run(std::ostream& out, std::ostream& err, bool showProgress)
{
    // Both are emptied before any early return, so a refused second run does not leave the rows of
    // the first.
    summary.clear();
    records.clear();

    // The outputs are written whole at the end, each replacing its file at once; whether they
    // can be is known before the runs, which may take hours, begin.
    for (const std::string* path : {&options.csv, &options.plot}) {
        // An empty path means that this output was not asked for, and passes.
        Result<> checked = path->empty() ? Result<>() : writable(*path);
        // The summary replaces only an earlier summary (or nothing), not a file named by mistake.
        if (checked && path == &options.csv && !path->empty())
            checked = CsvFile::replaceable(*path, {SweepSummary::header, SweepSummary::headerWithoutSeeds},
                "a sweep's summary");
        if (!checked) {
            LabMessage::write(err, LabMessage::cannot("write", *path, checked.error()));
            return LabRun::refused;
        }
    }

    int status = LabRun::done;
    if (!options.merge.empty()) {
        const Result<> joined = joinParts();
        if (!joined) {
            LabMessage::write(err, joined.error());
            return LabRun::refused;
        }
    } else {
        status = runPlan(err, showProgress);
        // An interrupted plan goes on to the output below with the rows it has; any other failure
        // ends here.
        if (status != LabRun::done && status != LabRun::interrupted)
            return status;
    }

    std::ostringstream table;
    SweepSummary::writeHeader(table);
    for (const SweepRow& row : summary)
        SweepSummary::writeRow(table, row);
    std::ostringstream heatmap;
    if (!options.plot.empty())
        Heatmap::write(heatmap, summary, describe(options));
    // The table goes to `out` only without a CSV path; the loop below then skips that empty path.
    if (options.csv.empty())
        out << table.str() << std::flush;
    for (const auto& [path, text] : {std::pair{&options.csv, table.str()}, std::pair{&options.plot, heatmap.str()}}) {
        const Result<> written = path->empty() ? Result<>() : AtomicFile::write(*path, text);
        if (!written) {
            LabMessage::write(err, LabMessage::cannot("write", *path, written.error()));
            // Only a clean status becomes `outputFailed`: an interrupted sweep keeps its 130. The
            // loop goes on, so a failed table does not stop the heatmap from being written.
            status = status == LabRun::done ? LabRun::outputFailed : status;
        }
    }
    return status;
}

int Sweep::runPlan(std::ostream& err, bool showProgress)
{
    const SweepPlan plan(options);
    const std::vector<std::uint32_t>& seeds = plan.seeds();
    std::vector<LabOptions> runs;
    // Runs are laid out combination by combination, with the seeds in order inside each. The index
    // arithmetic after the runs relies on this layout.
    for (std::size_t c = plan.first(); c < plan.end(); ++c) {
        for (const std::uint32_t seed : seeds)
            runs.push_back(plan.runOptions(plan.combinations()[c], seed));
    }

    const int jobs = options.jobs > 0 ? options.jobs : availableCores();
    // The run count is widened before the multiplication, so a long sweep does not overflow an
    // int.
    ProgressBar progress(err, static_cast<long long>(runs.size()) * plan.generations(), showProgress);
    progress.show(0, true);
    // No more jobs than runs, and at least one, which `ParallelRuns::run` asserts.
    ParallelRuns::Outcome outcome = ParallelRuns::run(runs, std::max(1, std::min<int>(jobs, static_cast<int>(runs.size()))),
        err, [&progress](long long generations) { progress.show(generations); });
    // Counted from the records themselves, so the final bar also includes the generations of runs
    // that stopped early.
    long long generations = 0;
    for (const std::vector<GenerationRecord>& run : outcome.records)
        generations += static_cast<long long>(run.size());
    progress.finish(generations);
    // On a failure `summary` and `records` both stay empty.
    if (outcome.status != LabRun::done && outcome.status != LabRun::interrupted)
        return outcome.status;

    // A combination is summed up only when every one of its seeds ran to the end.
    std::size_t completeRuns = 0;
    for (std::size_t c = plan.first(); c < plan.end(); ++c) {
        // Outcomes are numbered from the shard's first combination, not the plan's. With 3 seeds
        // and a shard starting at combination 4, combination 5 has its runs at 3 to 5.
        const std::size_t first = (c - plan.first()) * seeds.size();
        std::vector<const std::vector<GenerationRecord>*> runsOf;
        bool complete = true;
        for (std::size_t s = 0; s < seeds.size(); ++s) {
            runsOf.push_back(&outcome.records[first + s]);
            complete = complete && outcome.complete[first + s];
            completeRuns += outcome.complete[first + s] ? 1 : 0;
        }
        if (complete)
            summary.push_back(SweepSummary::summarise(plan.combinations()[c], seeds, plan.generations(), runsOf));
    }
    // Moved only now, since `runsOf` pointed into these records while the rows were summed up.
    records = std::move(outcome.records);
    if (outcome.status == LabRun::interrupted) {
        LabMessage::write(err, "stopped after " + std::to_string(completeRuns) + " of " + std::to_string(runs.size())
            + " runs; the summary holds the combinations whose runs all ended");
    }
    return outcome.status;
}

// Checks every row of every file before adding any to `summary`, so a refused join leaves it
// empty. The first problem ends the join.
Result<> Sweep::joinParts()
{
    const SweepPlan plan(options);
    // Where each combination of the plan was found: its row, file and line.
    struct Found {
        SweepRow row;
        std::string file;
        int line = 0;
    };
    std::map<std::string, Found> found;
    for (const std::string& file : options.merge) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return Result<>::failure("cannot merge '" + file + "': " + std::strerror(errno));
        const Result<SweepSummary::Read> parts = SweepSummary::read(in);
        if (!parts)
            return Result<>::failure("cannot merge '" + file + "': " + parts.error());
        const SweepSummary::Read& read = parts.value();
        for (std::size_t i = 0; i < read.rows.size(); ++i) {
            const SweepRow& row = read.rows[i];
            const std::string at = "'" + file + "' line " + std::to_string(read.lines[i]);
            // The key is the combination as text in ten digits, so a value read back from a file
            // matches the plan's own, fuller value: a third is 0.3333333333 in both. Comparing the
            // doubles directly would miss it.
            const std::string key = SweepSummary::keyOf(row.combination);
            const auto planned = std::find_if(plan.combinations().begin(), plan.combinations().end(),
                [&key](const SweepPlan::Combination& c) { return SweepSummary::keyOf(c) == key; });
            if (planned == plan.combinations().end())
                return Result<>::failure("cannot merge " + at + ": " + named(row.combination) + " is no combination of the sweep");
            // Parts of other seeds would sum up other runs under the sweep's name.
            if (row.seedList.empty()) {
                return Result<>::failure("cannot merge " + at
                    + ": it does not name its seeds (it was written before summaries did); run its part again");
            }
            // The lists are compared element by element, so the same seeds in another order are
            // refused too.
            if (row.seedList != plan.seeds() || row.generations != plan.generations()) {
                return Result<>::failure("cannot merge " + at + ": seeds " + LabOptions::seedsText(row.seedList) + " of "
                    + std::to_string(row.generations) + " generations, where the sweep runs seeds "
                    + LabOptions::seedsText(plan.seeds()) + " of " + std::to_string(plan.generations()));
            }
            // An entry already there is left as it was, so `previous` still tells where the
            // combination was first found. Naming the same summary twice is caught here as well.
            const auto [previous, added] = found.try_emplace(key, Found{row, file, read.lines[i]});
            if (!added) {
                return Result<>::failure("cannot merge " + at + ": " + named(row.combination) + " is in '" + previous->second.file + "' line "
                    + std::to_string(previous->second.line) + " as well");
            }
            // The plan's own values, so that the row writes as the sweep itself writes it.
            previous->second.row.combination = *planned;
        }
    }
    // Walking the plan rather than the map puts the rows in the plan's order, whatever the order
    // of the files. It covers the whole sweep, so one combination without a row fails the join.
    for (const SweepPlan::Combination& combination : plan.combinations()) {
        const auto entry = found.find(SweepSummary::keyOf(combination));
        if (entry == found.end())
            return Result<>::failure("cannot merge: no part holds " + named(combination));
        summary.push_back(entry->second.row);
    }
    return {};
}
