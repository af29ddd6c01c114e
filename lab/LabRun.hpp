#pragma once

#include "app/GenerationRecord.hpp"
#include "lab/LabOptions.hpp"

#include <functional>
#include <iosfwd>
#include <vector>

class World;

/// One run of vivarium-lab: the program's own world, without a window, stepped by a fixed time
/// step for a number of generations, with its statistics, chart and population file.
class LabRun {
public:
    /// Exit statuses of a run.
    static constexpr int done = 0;
    static constexpr int outputFailed = 1;
    static constexpr int refused = 2;
    static constexpr int interrupted = 130;

    explicit LabRun(LabOptions options);

    /// Fills an empty `world` as the program's set-up and its
    /// toolbar commands do: field size and rates, the food, the ladybugs, then the hazards, as if
    /// the hazard button were pressed that many times at the start. Draws from the random source
    /// but does not seed it.
    static void populate(World& world, const LabOptions& options);

    /// Runs the options to the end. The world's automatic-save reports go to `out`; errors, and
    /// the progress bar when `showProgress`, to `err`. Returns the exit status.
    int run(std::ostream& out, std::ostream& err, bool showProgress);

    /// Asks a run under way to stop after its current step; safe in a signal handler.
    static void requestStop();

    /// The generations that ran, in order.
    const std::vector<GenerationRecord>& records() const { return finished; }

    /// Has `listener` called with each generation's record as the generation ends.
    void onGeneration(std::function<void(const GenerationRecord&)> listener) { generationListener = std::move(listener); }

private:
    LabOptions options;
    std::vector<GenerationRecord> finished;
    std::function<void(const GenerationRecord&)> generationListener;
};
