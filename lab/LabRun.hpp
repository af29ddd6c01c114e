#pragma once

#include "simulation/GenerationRecord.hpp"
#include "lab/LabOptions.hpp"
#include "lab/StopRequest.hpp"

#include <functional>
#include <iosfwd>
#include <vector>

class Simulation;
struct Rules;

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

    /// The rules that the options ask for.
    static Rules rulesOf(const LabOptions& options);

    /// Fills an empty simulation as the program's set-up and its toolbar commands do: field size
    /// and rules, the food, the ladybugs, then the hazards, as if the hazard button were pressed
    /// that many times at the start. Draws from its random source but does not seed it.
    static void populate(Simulation& world, const LabOptions& options);

    /// Runs the options to the end. The world's automatic-save reports go to `out`; errors, and
    /// the progress bar when `showProgress`, to `err`. Returns the exit status.
    int run(std::ostream& out, std::ostream& err, bool showProgress);

    /// Asks this run, and no other, to stop after its current step; from any thread. Ctrl-C
    /// (`StopRequest::askAll`) stops it too once it has been made.
    void requestStop() { stop.ask(); }

    /// The generations that ran, in order.
    const std::vector<GenerationRecord>& records() const { return finished; }

    /// Whether the run saves its population to "auto.txt" every 50th generation and reports it on
    /// the run's output stream; a run of a sweep does neither.
    bool checkpoints = true;

    /// A request, such as its sweep's, that once asked stops the run after its current step as
    /// its own does; none by default. Not owned.
    const StopRequest* halt = nullptr;

    /// Has `listener` called with each generation's record as the generation ends.
    void onGeneration(std::function<void(const GenerationRecord&)> listener) { generationListener = std::move(listener); }

private:
    LabOptions options;
    std::vector<GenerationRecord> finished;
    std::function<void(const GenerationRecord&)> generationListener;
    StopRequest stop;
};
