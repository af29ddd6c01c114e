#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

/// A one-line progress bar with the generations per second, redrawn in place on a terminal at
/// most a few times a second. A disabled bar writes nothing.
class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    /// A bar for `total` generations on `out`, drawn only when `enabled`.
    ProgressBar(std::ostream& out, long long total, bool enabled);

    /// Shows `done` generations, unless the bar was drawn a moment ago; `force` draws anyway.
    void show(long long done, bool force = false);

    /// Erases the bar, so that other text can take the line.
    void clear();

    /// Draws the final state and ends the line.
    void finish(long long done);

    /// The bar's line for `done` of `total` generations after `seconds` of wall-clock time.
    static std::string line(long long done, long long total, double seconds);

private:
    std::ostream& out;
    long long total;
    bool enabled;
    bool drawn = false;
    Clock::time_point start;
    Clock::time_point lastDrawn;
};
