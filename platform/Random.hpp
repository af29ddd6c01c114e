#pragma once

#include <cstdint>

/// The program's one source of randomness: a seeded generator of integers uniform over 0..32767,
/// the range that the breeding and placement formulas are written for. Every draw of the program
/// comes from here, so one seed reproduces a whole run.
class Random {
public:
    /// Largest value that `draw` gives.
    static constexpr int max = 32767;

    /// Restarts the sequence; the same seed gives the same draws.
    static void seed(std::uint32_t seed);

    /// The next integer of the sequence, in 0..max.
    static int draw();

private:
    static std::uint32_t state;
};
