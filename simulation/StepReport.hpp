#pragma once

#include "actors/Actor.hpp"
#include "platform/Result.hpp"
#include "simulation/GenerationRecord.hpp"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

/// What one world step did: its ladybugs' meals and moves and, when it ended a generation, that
/// generation's figures and whether the population is due to be saved. The console report, the lab's statistics and the
/// window read it; the world fills it anew at every step.
class StepReport {
public:
    /// A ladybug reached its target and ate.
    struct Meal {
        ActorId bug;
        ActorId food;
        /// No ladybug had eaten the item before in this step.
        bool firstBite;
    };
    /// A ladybug with energy and a target turned and moved.
    struct Move {
        ActorId bug;
        /// Pixels gained on the target (negative when it fell back).
        double gained;
        /// A hazard was within reach before the move.
        bool nearHazard;
    };
    /// Every 50th generation end: the figures that the console report gives with the automatic
    /// save, which the caller makes.
    struct Checkpoint {
        /// The generation counter after the end.
        int generation;
        std::size_t size;
        /// Never below a fresh ladybug's fitness of 1.
        double bestFitness;
        double averageFitness;
    };

    /// World seconds the step covered: each move lasted this long.
    float seconds = 0.0f;
    /// In ladybug update order.
    std::vector<Meal> meals;
    std::vector<Move> moves;
    /// The ended generation's figures, taken before breeding; set only by a generation end.
    std::optional<GenerationRecord> generationEnd;
    /// Set only by a generation end at which the population is due to be saved automatically.
    std::optional<Checkpoint> checkpoint;

    /// Empties the report for a step of `stepSeconds`, keeping the lists' storage.
    void start(float stepSeconds);

    /// Writes the console report of a checkpoint (nothing without one) whose automatic save gave
    /// `saved`: between two "---" lines, with no line feed after the last. A non-empty `aside`
    /// follows the save's line as a line of its own.
    void writeConsoleReport(std::ostream& out, const Result<>& saved, const std::string& aside = {}) const;
};
