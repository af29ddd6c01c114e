/*
 * Keeps the records and three series derived from them in step: each added generation appends one
 * figure and one moving average to every series, so one index serves them all. Asking for the
 * figures then merges neighbouring generations into groups small enough in number to plot. Every
 * change raises a counter by which a drawing can tell that it is stale.
 */
#include "statistics/LearningHistory.hpp"

#include "statistics/MovingAverage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double none = std::numeric_limits<double>::quiet_NaN();
constexpr double secondsPerMinute = 60.0;
}

double LearningHistory::perMinute(double fitness, double seconds)
{
    return seconds > 0.0 ? fitness * secondsPerMinute / seconds : none;
}

void LearningHistory::Series::add(double value)
{
    raw.push_back(value);
    // The value is already in `raw`, so it counts in its own mean.
    means.push_back(trailingMean(raw, raw.size()));
}

ChartSeries LearningHistory::Series::chart(const std::vector<GenerationRecord>& records, std::size_t group) const
{
    ChartSeries series;
    if (!raw.empty()) {
        series.latest = raw.back();
        series.latestAverage = means.back();
    }
    series.points.reserve(raw.size() / group + 1);
    for (std::size_t first = 0; first < raw.size(); first += group) {
        // The last group may be short: 1001 generations in groups of 3 give 333 full points and
        // one of 2.
        const std::size_t last = std::min(first + group, raw.size()) - 1;
        ChartPoint point;
        point.generation = (static_cast<double>(records[first].generation) + records[last].generation) / 2.0;
        point.low = none;
        point.high = none;
        for (std::size_t i = first; i <= last; ++i) {
            if (std::isnan(raw[i]))
                continue;
            // std::min and std::max would keep a NaN given first, so the group's first figure
            // replaces it outright.
            point.low = std::isnan(point.low) ? raw[i] : std::min(point.low, raw[i]);
            point.high = std::isnan(point.high) ? raw[i] : std::max(point.high, raw[i]);
        }
        point.average = means[last];
        series.points.push_back(point);
    }
    return series;
}

void LearningHistory::add(const GenerationRecord& record)
{
    kept.push_back(record);
    pursuit.add(record.pursuitEfficiency);
    bestPerMinute.add(perMinute(record.bestFitness, record.simulatedSeconds));
    averagePerMinute.add(perMinute(record.averageFitness, record.simulatedSeconds));
    ++changes;
}

// The counter goes on rising here instead of returning to 0, so a drawing of the old history does
// not pass for current.
void LearningHistory::startOver(int generation, LearningFigures::Restart why)
{
    kept.clear();
    pursuit = Series();
    bestPerMinute = Series();
    averagePerMinute = Series();
    restartGeneration = generation;
    restart = why;
    ++changes;
}

LearningFigures LearningHistory::figures() const
{
    LearningFigures figures;
    figures.generations = kept.size();
    figures.restartGeneration = restartGeneration;
    figures.restart = restart;
    // Without records `group` would be 0 and `chart` would divide by it. The restart is already
    // set, so it shows even before the first new generation ends.
    if (kept.empty())
        return figures;
    figures.firstGeneration = kept.front().generation;
    figures.lastGeneration = kept.back().generation;
    // The fewest generations per point that keep the points within the limit.
    const std::size_t group = (kept.size() + plotPoints - 1) / plotPoints;
    figures.pursuit = pursuit.chart(kept, group);
    figures.bestPerMinute = bestPerMinute.chart(kept, group);
    figures.averagePerMinute = averagePerMinute.chart(kept, group);
    return figures;
}
