/*
 * Averages the figures of a sliding window and leaves NaN out of both the sum and the count, so a
 * missing figure does not pull the mean down.
 */
#include "statistics/MovingAverage.hpp"

#include <cassert>
#include <cmath>
#include <limits>

double trailingMean(const std::vector<double>& values, std::size_t end, std::size_t span)
{
    assert(end <= values.size() && span > 0);
    // Tested before subtracting, since the sizes are unsigned: end 12 with span 10 begins at 2,
    // end 4 at 0.
    const std::size_t begin = end > span ? end - span : 0;
    double sum = 0.0;
    std::size_t counted = 0;
    // Oldest first, so that the window and the chart add the same figures in the same order.
    for (std::size_t i = begin; i < end; ++i) {
        if (std::isnan(values[i]))
            continue;
        sum += values[i];
        ++counted;
    }
    return counted ? sum / static_cast<double>(counted) : std::numeric_limits<double>::quiet_NaN();
}

std::vector<double> movingAverage(const std::vector<double>& values, std::size_t span)
{
    std::vector<double> means;
    means.reserve(values.size());
    // `end` is exclusive, so starting at 1 gives the first figure a mean of itself.
    for (std::size_t end = 1; end <= values.size(); ++end)
        means.push_back(trailingMean(values, end, span));
    return means;
}
