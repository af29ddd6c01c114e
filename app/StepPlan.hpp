#pragma once

/// How one turn of the main loop advances the world: the turn's world time (its real seconds
/// times the speed) in the fewest equal world steps of at most `longestStep` each. A turn within
/// that bound is one step of the turn's own seconds, to the bit.
class StepPlan {
public:
    /// World seconds that one world step covers at most. Longer steps let a ladybug jump past
    /// its food and turn blindly between two looks at it.
    static constexpr float longestStep = 0.1f;
    /// Real seconds that a turn spends on its world steps at most: beyond that the world falls
    /// behind real time rather than freezing the window.
    static constexpr double turnBudget = 0.25;
    /// No turn plans more steps than this: none could run them within its budget, since a step
    /// of the smallest world takes microseconds. A turn that long (a day at 1×, after the machine
    /// slept) loses the rest, as a turn beyond its budget does.
    static constexpr int mostSteps = 1 << 20;

    /// The plan for a turn of `seconds` real seconds (not negative) at `speed` (at least 1).
    static StepPlan of(float seconds, int speed);

    /// Whether a turn that has run `done` steps in `elapsed` real seconds runs another: the
    /// first always, later ones while one more as long as their average still ends within
    /// `budget` seconds.
    static bool roomForAnother(int done, double elapsed, double budget = turnBudget);

    /// World steps in the turn: 1 when its world time is at most `longestStep`.
    int count = 1;
    /// Real seconds handed to each step (`World::stepBy` multiplies them by the speed); the
    /// turn's own seconds when it is one step.
    float seconds = 0.0f;
};
