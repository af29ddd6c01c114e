#pragma once

#include "simulation/GenerationRecord.hpp"
#include "statistics/LearningFigures.hpp"

#include <cstddef>
#include <optional>
#include <vector>

/// The figures of every generation since the start, or since the last population was loaded,
/// with each series' moving average: what the learning panel plots. It only reads the step
/// reports it is given and never touches the world.
class LearningHistory {
public:
    /// About this many points at most per series in `figures`: longer histories merge
    /// neighbouring generations into one point.
    static constexpr std::size_t plotPoints = 500;

    /// Adds the figures of a generation that has just ended.
    void add(const GenerationRecord& record);

    /// Forgets every generation at generation `generation`: a population has just been loaded,
    /// or the receptor coding changed, so that the genes steer otherwise (`why`).
    void startOver(int generation, LearningFigures::Restart why);

    /// The generations added since the start or the last `startOver`, in order.
    const std::vector<GenerationRecord>& records() const { return kept; }

    /// The moving averages (`movingAverage`) of the pursuit efficiency and of the best and the
    /// average fitness per simulated minute, one per record.
    const std::vector<double>& pursuitMeans() const { return pursuit.means; }
    const std::vector<double>& bestPerMinuteMeans() const { return bestPerMinute.means; }
    const std::vector<double>& averagePerMinuteMeans() const { return averagePerMinute.means; }

    /// `fitness` gathered over `seconds` of simulated time, per simulated minute; NaN without time.
    static double perMinute(double fitness, double seconds);

    /// Grows with every change, so a drawing of the figures knows when it is out of date.
    unsigned long version() const { return changes; }

    /// The plotted figures: one point per generation up to `plotPoints` generations, beyond
    /// that groups of neighbouring generations merged into one point each.
    LearningFigures figures() const;

private:
    struct Series {
        std::vector<double> raw;
        std::vector<double> means;

        void add(double value);
        ChartSeries chart(const std::vector<GenerationRecord>& records, std::size_t group) const;
    };

    std::vector<GenerationRecord> kept;
    Series pursuit;
    Series bestPerMinute;
    Series averagePerMinute;
    std::optional<int> restartGeneration;
    LearningFigures::Restart restart = LearningFigures::Restart::load;
    unsigned long changes = 0;
};
