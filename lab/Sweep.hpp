#pragma once

#include "lab/LabOptions.hpp"
#include "lab/SweepSummary.hpp"
#include "platform/Result.hpp"

#include <iosfwd>
#include <vector>

/// A sweep of vivarium-lab: the runs of its plan (or of this shard's part of it) on threads, each
/// with a simulation of its own, or the summaries of its parts joined; then its summary CSV and heatmap. The summary
/// depends only on the options, not on how many runs went at once.
class Sweep {
public:
    /// `options` are a sweep's (`sweep` set, `seeds` filled in).
    explicit Sweep(LabOptions options);

    /// Runs or joins the sweep to the end. The summary goes to the --csv file, or to `out`
    /// without one; errors, and the progress bar when `showProgress`, to `err`. Returns the exit
    /// status, one of LabRun's.
    int run(std::ostream& out, std::ostream& err, bool showProgress);

    /// The rows of the last `run`, in the plan's order.
    const std::vector<SweepRow>& rows() const { return summary; }

    /// The records of each run of the last `run`, the plan's combinations in order, each on
    /// every seed in order; empty after a join.
    const std::vector<std::vector<GenerationRecord>>& runRecords() const { return records; }

    /// Runs at once for `--jobs 0`: the processor cores this process may use.
    static int availableCores();

private:
    /// Fills `summary` from the runs of the plan's part; returns the runs' status.
    int runPlan(std::ostream& err, bool showProgress);
    /// Fills `summary` from the --merge files; fails with a line when they do not make the sweep.
    Result<> joinParts();

    LabOptions options;
    std::vector<SweepRow> summary;
    std::vector<std::vector<GenerationRecord>> records;
};
