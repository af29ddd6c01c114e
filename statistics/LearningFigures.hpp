#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

/// One point of a series of the learning chart: one generation, or several neighbouring ones
/// merged when the history is long.
struct ChartPoint {
    /// The generation, or the middle of the merged ones.
    double generation = 0.0;
    /// The lowest and highest figure of the merged generations (equal for one generation); NaN
    /// when none of them has a figure.
    double low = std::numeric_limits<double>::quiet_NaN();
    double high = std::numeric_limits<double>::quiet_NaN();
    /// The moving average at the last of them; NaN when it has none.
    double average = std::numeric_limits<double>::quiet_NaN();
};

/// A series of the learning chart, oldest point first.
struct ChartSeries {
    std::vector<ChartPoint> points;
    /// The last generation's figure and moving average; NaN when it has none.
    double latest = std::numeric_limits<double>::quiet_NaN();
    double latestAverage = std::numeric_limits<double>::quiet_NaN();
};

/// What the learning panel shows, in plain figures.
struct LearningFigures {
    /// The pursuit efficiency: the measure of learning that the panel leads with.
    ChartSeries pursuit;
    /// The best and the average fitness per simulated minute of the generation: as the ladybugs
    /// learn, generations end sooner, so fitness per generation falls while this does not.
    ChartSeries bestPerMinute;
    ChartSeries averagePerMinute;
    /// The first and last generation of the history, and how many generations it holds.
    int firstGeneration = 0;
    int lastGeneration = 0;
    std::size_t generations = 0;
    /// What started the history anew after the program's start, and at which generation; no
    /// generation for a history since the start.
    enum class Restart { load, recoding };
    std::optional<int> restartGeneration;
    Restart restart = Restart::load;
};
