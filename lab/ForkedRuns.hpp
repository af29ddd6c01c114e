#pragma once

#include "app/GenerationRecord.hpp"
#include "lab/LabOptions.hpp"

#include <functional>
#include <iosfwd>
#include <vector>

/// Runs lab runs each in a process of its own, at most a number at once, and gathers their
/// generation records as they come. The world lives in the program's shared state (the running
/// world, the ladybugs' network, the random source), which a process of its own keeps apart.
class ForkedRuns {
public:
    struct Outcome {
        /// Each run's records, in the order of the runs given; a run that was stopped or failed
        /// keeps those it sent.
        std::vector<std::vector<GenerationRecord>> records;
        /// Whether each run went to its end.
        std::vector<bool> complete;
        /// LabRun::done; LabRun::interrupted when asked to stop; otherwise the status of the first
        /// run that failed, whose errors went to `err`.
        int status = 0;
    };

    /// Runs every one of `runs` (which write no file but may load one), `jobs` at a time.
    /// `finished` is called with the number of generations finished so far by all the runs.
    static Outcome run(const std::vector<LabOptions>& runs, int jobs, std::ostream& err,
        const std::function<void(long long)>& finished);

    /// Asks the runs under way to stop after their current step, and no more to start; safe in
    /// a signal handler.
    static void requestStop();
};
