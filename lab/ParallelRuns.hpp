#pragma once

#include "lab/LabOptions.hpp"
#include "simulation/GenerationRecord.hpp"

#include <functional>
#include <iosfwd>
#include <vector>

/// Runs lab runs on threads, at most a number at once, each with a simulation of its own, and
/// gathers their generation records as they come.
class ParallelRuns {
public:
    struct Outcome {
        /// Each run's records, in the order of the runs given; a run that was stopped or failed
        /// keeps those it finished.
        std::vector<std::vector<GenerationRecord>> records;
        /// Whether each run went to its end.
        std::vector<bool> complete;
        /// LabRun::done; LabRun::interrupted when asked to stop; otherwise the status of the first
        /// run that failed, whose errors went to `err`.
        int status = 0;
    };

    /// Runs every one of `runs` (which save no file but may load one), `jobs` at a time. From the
    /// calling thread, `finished` is called with the number of generations finished so far by
    /// all the runs, as they grow, and `err` gets what the runs said.
    static Outcome run(const std::vector<LabOptions>& runs, int jobs, std::ostream& err,
        const std::function<void(long long)>& finished);
};
