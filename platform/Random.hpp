#pragma once

#include <cstdint>

/// A simulation's source of randomness: a seeded generator of integers uniform over 0..32767, the
/// range that the breeding and placement formulas are written for. Every draw of a simulation
/// comes from its own source, so one seed reproduces a whole run.
class Random {
public:
    /// Largest value that `draw` gives.
    static constexpr int max = 32767;

    /// A source seeded with `seed`.
    explicit Random(std::uint32_t seed = 1) { this->seed(seed); }

    /// Restarts the sequence; the same seed gives the same draws.
    void seed(std::uint32_t seed);

    /// The next integer of the sequence, in 0..max.
    int draw();

private:
    std::uint32_t state = 1;
};
