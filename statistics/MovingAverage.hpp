#pragma once

#include <cstddef>
#include <vector>

/// Generations that a moving average of the learning figures spans: the best fitness of one
/// generation often doubles or halves in the next, so the window and the lab's chart draw each
/// series' moving average over its raw figures.
constexpr std::size_t movingAverageSpan = 10;

/// The mean of the figures among values[end − span, end) that are not NaN (among all of
/// values[0, end) when there are fewer than `span`); NaN when none is. `end` is at most the size.
double trailingMean(const std::vector<double>& values, std::size_t end, std::size_t span = movingAverageSpan);

/// Every figure's trailing mean: element i is trailingMean(values, i + 1, span).
std::vector<double> movingAverage(const std::vector<double>& values, std::size_t span = movingAverageSpan);
