#include "statistics/LearningHistory.hpp"

#include "statistics/MovingAverage.hpp"
#include "app/World.hpp"
#include "statistics/CsvWriter.hpp"
#include "lab/LabRun.hpp"
#include "platform/Random.hpp"
#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

/// A generation of a simulated minute unless `seconds` says otherwise: its fitness per minute is
/// then its fitness.
GenerationRecord recordOf(int generation, double best, double average, double pursuit, double seconds = 60.0)
{
    GenerationRecord record;
    record.generation = generation;
    record.population = 20;
    record.bestFitness = best;
    record.averageFitness = average;
    record.pursuitEfficiency = pursuit;
    record.simulatedSeconds = seconds;
    return record;
}

/// Figures that jump about, as single generations do, with a generation now and then in which
/// nobody moved.
LearningHistory noisyHistory(int count, int firstGeneration = 0)
{
    LearningHistory history;
    for (int i = 0; i < count; ++i) {
        const double wobble = (i * 7919 % 101) / 10.0;
        history.add(recordOf(firstGeneration + i, 20.0 + wobble, 5.0 + wobble / 4.0,
                             i % 13 == 4 ? nan : -0.2 + wobble / 50.0, 2.0 + wobble / 3.0));
    }
    return history;
}

using Figure = std::function<double(const GenerationRecord&)>;
const Figure bestPerMinuteOf = [](const GenerationRecord& r) { return r.bestFitness * 60.0 / r.simulatedSeconds; };
const Figure averagePerMinuteOf = [](const GenerationRecord& r) { return r.averageFitness * 60.0 / r.simulatedSeconds; };
const Figure pursuitOf = [](const GenerationRecord& r) { return r.pursuitEfficiency; };

std::vector<double> column(const std::vector<GenerationRecord>& records, const Figure& figure)
{
    std::vector<double> values;
    for (const GenerationRecord& record : records)
        values.push_back(figure(record));
    return values;
}

bool sameFigure(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

/// Every series plots one point per record: the record's own figure and its moving average.
void expectOnePointPerGeneration(const LearningFigures& figures, const std::vector<GenerationRecord>& records)
{
    const std::pair<const ChartSeries*, Figure> series[] = {{&figures.pursuit, pursuitOf},
        {&figures.bestPerMinute, bestPerMinuteOf}, {&figures.averagePerMinute, averagePerMinuteOf}};
    for (const auto& [plotted, figure] : series) {
        const std::vector<double> raw = column(records, figure);
        const std::vector<double> means = movingAverage(raw);
        ASSERT_EQ(plotted->points.size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const ChartPoint& point = plotted->points[i];
            EXPECT_EQ(point.generation, records[i].generation);
            EXPECT_TRUE(sameFigure(point.low, raw[i]) && sameFigure(point.high, raw[i])) << "point " << i;
            EXPECT_TRUE(sameFigure(point.average, means[i])) << "point " << i;
        }
        EXPECT_TRUE(sameFigure(plotted->latest, raw.back()));
        EXPECT_TRUE(sameFigure(plotted->latestAverage, means.back()));
    }
}

TEST(LearningHistory, PlotsEveryGenerationWithItsMovingAverageUpToFiveHundred)
{
    for (const int count : {1, 9, 10, 11, 500}) {
        SCOPED_TRACE(count);
        const LearningHistory history = noisyHistory(count, 3);
        const LearningFigures figures = history.figures();
        EXPECT_EQ(figures.generations, static_cast<std::size_t>(count));
        EXPECT_EQ(figures.firstGeneration, 3);
        EXPECT_EQ(figures.lastGeneration, 3 + count - 1);
        EXPECT_FALSE(figures.restartGeneration);
        expectOnePointPerGeneration(figures, history.records());
        EXPECT_EQ(history.bestPerMinuteMeans(), movingAverage(column(history.records(), bestPerMinuteOf)));
    }
}

// Generations 0..count-1 of a simulated minute each, whose best fitness is the generation's
// number and whose pursuit is a thousandth of it, but for generations 3, 4 and 5, in which nobody
// moved.
LearningHistory countingHistory(int count)
{
    LearningHistory history;
    for (int g = 0; g < count; ++g)
        history.add(recordOf(g, g, 1.0, g >= 3 && g <= 5 ? nan : g / 1000.0));
    return history;
}

TEST(LearningHistory, TwelveGenerationsPlotTheirOwnFiguresAndMeansWorkedByHand)
{
    const LearningHistory history = countingHistory(12);
    const LearningFigures figures = history.figures();
    ASSERT_EQ(figures.bestPerMinute.points.size(), 12u);
    // Best g: the mean of 0..g while g < 10, then of the last ten: (1 + ... + 10) / 10 = 5.5 and
    // (2 + ... + 11) / 10 = 6.5.
    const std::vector<double> bestMeans{0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5.5, 6.5};
    // Pursuit g / 1000 but none for generations 3-5, which the means leave out: up to 2 the mean of
    // 0..g thousandths; 3-5 keep 0.003 / 3; then 0.009 / 4, 0.016 / 5, 0.024 / 6, 0.033 / 7; at 10
    // the ten from 1 hold 1, 2, 6, ..., 10 thousandths, 0.043 / 7; at 11, 2, 6, ..., 11: 0.053 / 7.
    const std::vector<double> pursuitMeans{0, 0.0005, 0.001, 0.001, 0.001, 0.001, 0.00225, 0.0032, 0.004,
                                           0.033 / 7, 0.043 / 7, 0.053 / 7};
    for (std::size_t g = 0; g < 12; ++g) {
        const double figure = static_cast<double>(g);
        const ChartPoint& best = figures.bestPerMinute.points[g];
        EXPECT_EQ(best.generation, figure);
        EXPECT_EQ(best.low, figure);
        EXPECT_EQ(best.high, figure);
        EXPECT_DOUBLE_EQ(best.average, bestMeans[g]) << "generation " << g;
        const ChartPoint& average = figures.averagePerMinute.points[g];
        EXPECT_EQ(average.low, 1.0);
        EXPECT_EQ(average.average, 1.0);
        const ChartPoint& pursuit = figures.pursuit.points[g];
        if (g >= 3 && g <= 5)
            EXPECT_TRUE(std::isnan(pursuit.low)) << "generation " << g;
        else
            EXPECT_DOUBLE_EQ(pursuit.low, figure / 1000.0);
        EXPECT_NEAR(pursuit.average, pursuitMeans[g], 1e-15) << "generation " << g;
    }
    EXPECT_EQ(figures.bestPerMinute.latest, 11.0);
    EXPECT_DOUBLE_EQ(figures.bestPerMinute.latestAverage, 6.5);
    EXPECT_NEAR(figures.pursuit.latestAverage, 0.053 / 7, 1e-15);
    EXPECT_EQ(history.bestPerMinuteMeans().size(), 12u);
    EXPECT_DOUBLE_EQ(history.bestPerMinuteMeans().back(), 6.5);
}

// As the ladybugs learn, they reach their food sooner and generations shorten: the fitness of a
// generation falls while the fitness per simulated minute, which the panel charts, rises.
TEST(LearningHistory, ChartsFitnessPerSimulatedMinuteSoThatShorterGenerationsDoNotReadAsWorse)
{
    struct Generation {
        double best, average, seconds;
        /// What the panel charts.
        double bestPerMinute, averagePerMinute;
    };
    const Generation generations[] = {
        {18.0, 6.0, 30.0, 36.0, 12.0},
        {12.0, 4.0, 12.0, 60.0, 20.0},
        {8.0, 3.0, 4.0, 120.0, 45.0},
        // No simulated time: no figure, which the means leave out.
        {5.0, 1.0, 0.0, nan, nan},
    };
    LearningHistory history;
    for (std::size_t g = 0; g < std::size(generations); ++g) {
        const Generation& c = generations[g];
        history.add(recordOf(int(g), c.best, c.average, 0.1 * g, c.seconds));
    }
    const LearningFigures figures = history.figures();
    for (std::size_t g = 0; g < std::size(generations); ++g) {
        SCOPED_TRACE(g);
        EXPECT_TRUE(sameFigure(figures.bestPerMinute.points[g].high, generations[g].bestPerMinute));
        EXPECT_TRUE(sameFigure(figures.averagePerMinute.points[g].low, generations[g].averagePerMinute));
    }
    EXPECT_TRUE(std::isnan(figures.bestPerMinute.latest));
    EXPECT_DOUBLE_EQ(figures.bestPerMinute.latestAverage, (36.0 + 60.0 + 120.0) / 3.0);
    EXPECT_DOUBLE_EQ(history.averagePerMinuteMeans()[2], (12.0 + 20.0 + 45.0) / 3.0);
}

struct MergeCase {
    int generations;
    std::size_t points;
    /// Neighbouring generations that share a point.
    int group;
};

class LearningHistoryMerging : public testing::TestWithParam<MergeCase> {};

TEST_P(LearningHistoryMerging, KeepsAtMostFiveHundredPointsOfWholeGroups)
{
    const MergeCase& c = GetParam();
    const LearningFigures figures = countingHistory(c.generations).figures();
    const ChartSeries& best = figures.bestPerMinute;
    ASSERT_EQ(best.points.size(), c.points);
    EXPECT_EQ(figures.pursuit.points.size(), c.points);
    // The first point is the first group's; the last holds the last generation.
    EXPECT_EQ(best.points.front().low, 0.0);
    EXPECT_EQ(best.points.front().high, c.group - 1.0);
    EXPECT_EQ(best.points.back().high, c.generations - 1.0);
    EXPECT_EQ(best.latest, c.generations - 1.0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LearningHistoryMerging,
                         testing::Values(MergeCase{500, 500, 1}, MergeCase{501, 251, 2}, MergeCase{1001, 334, 3},
                                         MergeCase{20000, 500, 40}),
                         [](const testing::TestParamInfo<MergeCase>& info) {
                             return std::to_string(info.param.generations);
                         });

TEST(LearningHistory, AMergedPointSpansItsGroupAndTakesTheMeanOfTheTenGenerationsToItsLast)
{
    // 1,001 generations merge in threes: point p holds generations 3p, 3p + 1 and 3p + 2.
    const LearningFigures figures = countingHistory(1001).figures();
    const std::vector<ChartPoint>& best = figures.bestPerMinute.points;
    // Generations 0-2: the mean of 0, 1 and 2 at the last of them.
    EXPECT_EQ(best[0].generation, 1.0);
    EXPECT_EQ(best[0].low, 0.0);
    EXPECT_EQ(best[0].high, 2.0);
    EXPECT_EQ(best[0].average, 1.0);
    // Generations 300-302: the mean of 293 to 302.
    EXPECT_EQ(best[100].generation, 301.0);
    EXPECT_EQ(best[100].low, 300.0);
    EXPECT_EQ(best[100].high, 302.0);
    EXPECT_EQ(best[100].average, 297.5);
    // The last point holds generations 999 and 1000 alone.
    EXPECT_EQ(best[333].generation, 999.5);
    EXPECT_EQ(best[333].low, 999.0);
    EXPECT_EQ(best[333].high, 1000.0);
    EXPECT_EQ(best[333].average, 995.5);

    // Generations 3-5 have no pursuit figure: their point has none, and the means skip them.
    const std::vector<ChartPoint>& pursuit = figures.pursuit.points;
    EXPECT_TRUE(std::isnan(pursuit[1].low) && std::isnan(pursuit[1].high));
    EXPECT_DOUBLE_EQ(pursuit[1].average, 0.001); // the mean of 0, 0.001 and 0.002
    EXPECT_EQ(pursuit[2].low, 0.006);
    EXPECT_EQ(pursuit[2].high, 0.008);
    EXPECT_DOUBLE_EQ(pursuit[2].average, (0.0 + 0.001 + 0.002 + 0.006 + 0.007 + 0.008) / 6.0);
}

TEST(LearningHistory, ALoadStartsANewHistoryThatSaysSo)
{
    LearningHistory history = noisyHistory(30);
    const unsigned long before = history.version();
    history.startOver(77, LearningFigures::Restart::load);
    EXPECT_GT(history.version(), before);
    EXPECT_TRUE(history.records().empty());
    EXPECT_TRUE(history.bestPerMinuteMeans().empty());
    LearningFigures figures = history.figures();
    EXPECT_EQ(figures.generations, 0u);
    EXPECT_EQ(figures.restartGeneration, 77);
    EXPECT_EQ(figures.restart, LearningFigures::Restart::load);
    EXPECT_TRUE(figures.bestPerMinute.points.empty());

    // The averages start again from the loaded population's first generation.
    history.add(recordOf(77, 40.0, 10.0, 0.5));
    history.add(recordOf(78, 60.0, 20.0, nan));
    figures = history.figures();
    EXPECT_EQ(figures.restartGeneration, 77);
    EXPECT_EQ(figures.firstGeneration, 77);
    EXPECT_EQ(history.bestPerMinuteMeans(), (std::vector<double>{40.0, 50.0}));
    EXPECT_EQ(history.pursuitMeans(), (std::vector<double>{0.5, 0.5}));
    EXPECT_TRUE(std::isnan(figures.pursuit.latest));
    EXPECT_EQ(figures.pursuit.latestAverage, 0.5);
}

TEST(LearningHistory, EveryChangeGivesANewVersion)
{
    LearningHistory history;
    const unsigned long empty = history.version();
    history.add(recordOf(0, 1.0, 1.0, 0.0));
    EXPECT_NE(history.version(), empty);
    const unsigned long one = history.version();
    history.add(recordOf(1, 1.0, 1.0, 0.0));
    EXPECT_NE(history.version(), one);
}

// The program's world, driven headless as its main loop drives it (every report noted) at the
// lab's fixed time step, against the lab itself with the same seed and world.
TEST(LearningHistoryAgainstTheLab, PlotsTheVeryFiguresTheLabWrites)
{
    TempFolder folder;
    LabOptions options;
    options.generations = 60;
    options.seed = 11;
    options.hazards = 3;
    options.food = 7;
    options.csv = folder.dir() + "lab.csv";
    LabRun lab(options);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(lab.run(out, err, false), LabRun::done) << err.str();

    TestWorld world(*options.seed);
    world.appDir = folder.dir();
    LabRun::populate(world.sim, options);
    while (world.sim.generation() < options.generations)
        world.stepBy(options.dt);

    const std::vector<GenerationRecord>& records = world.learning.records();
    ASSERT_EQ(records.size(), 60u);
    std::ostringstream csv;
    CsvWriter::writeHeader(csv);
    for (const GenerationRecord& record : records)
        CsvWriter::writeRow(csv, record);
    EXPECT_EQ(csv.str(), TempFolder::contentsOf(options.csv));
    ASSERT_EQ(lab.records().size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].bestFitness, lab.records()[i].bestFitness) << i;
        EXPECT_EQ(records[i].averageFitness, lab.records()[i].averageFitness) << i;
        EXPECT_TRUE(sameFigure(records[i].pursuitEfficiency, lab.records()[i].pursuitEfficiency)) << i;
    }
    expectOnePointPerGeneration(world.learning.figures(), lab.records());
}

} // namespace
