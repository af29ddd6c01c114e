/*
 * Turns generation records into one SVG document, built in memory and handed to the caller's
 * stream at the end. A first pass over the records finds the extremes, from which the axis ranges
 * are made; these ranges then place both the grid and the paths, so the two agree. SVG paints
 * later elements over earlier ones, so the order of the drawing calls decides what lies on top:
 * grid, axes, faint figures, then bold averages.
 */
#include "statistics/SvgPlot.hpp"

#include "statistics/LearningHistory.hpp"
#include "statistics/MovingAverage.hpp"
#include "statistics/SvgText.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// The page and its two panels, px.
constexpr double pageWidth = 960.0;
constexpr double pageHeight = 640.0;
// Both panels share these sides and one x range, so a generation stands at the same x in each.
constexpr double plotLeft = 90.0;
constexpr double plotRight = 930.0;
constexpr double pursuitTop = 80.0;
constexpr double pursuitBottom = 350.0;
constexpr double fitnessTop = 390.0;
constexpr double fitnessBottom = 570.0;
/// About this many ticks on an axis.
constexpr int xTickTarget = 10;
constexpr int yTickTarget = 5;

const char* const bestColour = "#c0392b";
const char* const averageColour = "#2e6fb7";
const char* const pursuitColour = "#23895a";

using Range = SvgText::TickRange;

// Writes elements to a stream it only refers to, which must outlive it.
class Chart {
public:
    explicit Chart(std::ostream& out)
        : out(out)
    {
    }

    // `extra` goes into the tag as it stands, so it must be ready markup that begins with a space.
    void line(double x1, double y1, double x2, double y2, const char* stroke, const char* extra = "")
    {
        out << "<line x1=\"" << SvgText::coordinate(x1) << "\" y1=\"" << SvgText::coordinate(y1) << "\" x2=\""
            << SvgText::coordinate(x2) << "\" y2=\"" << SvgText::coordinate(y2) << "\" stroke=\"" << stroke << "\""
            << extra << "/>\n";
    }

    // The content is escaped here, so callers pass plain text; `extra` is not escaped.
    void text(double x, double y, const std::string& content, const char* extra = "")
    {
        out << "<text x=\"" << SvgText::coordinate(x) << "\" y=\"" << SvgText::coordinate(y) << "\"" << extra << ">"
            << SvgText::escaped(content) << "</text>\n";
    }

    std::ostream& out;
};

// The number of steps, one less than the number of ticks, which is why the loops run to it
// inclusively: 0 to 0.5 by 0.1 gives 5 steps and 6 ticks. Rounding is needed because the quotient
// can fall a hair short of a whole number, and a plain cast would then lose the last tick.
int ticks(const Range& range)
{
    return static_cast<int>(std::lround((range.high - range.low) / range.step));
}

/// The i-th tick of a range, snapped to zero where sums of steps leave a speck of rounding.
double tick(const Range& range, int i)
{
    const double value = range.low + i * range.step;
    return std::fabs(value) < range.step * 1e-6 ? 0.0 : value;
}

/// Maps a value of a range onto the span between two page coordinates.
double scale(double value, const Range& range, double from, double to)
{
    // The range must not be empty. `from` may be larger than `to`: page y grows downwards, so
    // callers pass the bottom first, and 0.5 in a range of 0 to 1 between 350 and 80 lands at 215.
    return from + (value - range.low) / (range.high - range.low) * (to - from);
}

// Draws the grid first and the two axes last, so that the dark axes cover the pale lines where
// they meet. Only the tick labels of the x axis are optional, so that a panel can leave them to
// the one below it.
void drawPanel(Chart& chart, const Range& xRange, const Range& yRange, double top, double bottom,
    const std::string& yLabel, bool xLabels)
{
    for (int i = 0; i <= ticks(yRange); ++i) {
        const double y = tick(yRange, i);
        const double py = scale(y, yRange, bottom, top);
        chart.line(plotLeft, py, plotRight, py, "#e4e4e4");
        chart.text(plotLeft - 8.0, py + 4.0, SvgText::number(y), " text-anchor=\"end\"");
    }
    for (int i = 0; i <= ticks(xRange); ++i) {
        const double x = tick(xRange, i);
        const double px = scale(x, xRange, plotLeft, plotRight);
        chart.line(px, top, px, bottom, "#eeeeee");
        chart.line(px, bottom, px, bottom + 5.0, "#333333");
        if (xLabels)
            chart.text(px, bottom + 20.0, SvgText::number(x), " text-anchor=\"middle\"");
    }
    chart.line(plotLeft, top, plotLeft, bottom, "#333333");
    chart.line(plotLeft, bottom, plotRight, bottom, "#333333");
    const double middle = (top + bottom) / 2.0;
    // The label turns about its own anchor, so it stays centred on the panel's height. The joined
    // string is a temporary that lives until the call ends, long enough for `text` to read it.
    chart.text(24.0, middle, yLabel,
        (" text-anchor=\"middle\" transform=\"rotate(-90 24 " + SvgText::coordinate(middle) + ")\"").c_str());
}

/// One path through the figures, broken where one is NaN.
void drawPath(Chart& chart, const std::vector<GenerationRecord>& records, const std::vector<double>& values,
    const Range& xRange, const Range& yRange, double top, double bottom, const std::string& id, const char* colour,
    const char* style)
{
    std::string path;
    bool pen = false;
    // `values` must hold one figure per record, in the same order.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const double v = values[i];
        if (std::isnan(v)) {
            pen = false;
            continue;
        }
        const double px = scale(records[i].generation, xRange, plotLeft, plotRight);
        const double py = scale(v, yRange, bottom, top);
        // A figure after a gap moves the pen instead of drawing to it: two figures, a NaN and two
        // more give "M L M L", two separate lines in one path.
        path += (pen ? " L" : path.empty() ? "M" : " M") + SvgText::coordinate(px) + " " + SvgText::coordinate(py);
        pen = true;
    }
    chart.out << "<path id=\"" << id << "\" d=\"" << path << "\" fill=\"none\" stroke=\"" << colour << "\""
              << style << " stroke-linejoin=\"round\"/>\n";
}

/// A series as the window's learning panel draws it: each generation's figure faint, with the
/// moving average over the last generations bold over it (id + "-average").
void drawSeries(Chart& chart, const std::vector<GenerationRecord>& records, const Range& xRange,
    const Range& yRange, double top, double bottom, const char* id, const char* colour,
    const std::function<double(const GenerationRecord&)>& value)
{
    // The raw figures are gathered first because both paths need them: one draws them, the other
    // their moving average.
    std::vector<double> values;
    values.reserve(records.size());
    for (const GenerationRecord& record : records)
        values.push_back(value(record));
    drawPath(chart, records, values, xRange, yRange, top, bottom, id, colour,
        " stroke-width=\"1\" stroke-opacity=\"0.35\"");
    drawPath(chart, records, movingAverage(values), xRange, yRange, top, bottom, std::string(id) + "-average",
        colour, " stroke-width=\"2.4\"");
}

void legendEntry(Chart& chart, double x, double y, const char* colour, const std::string& label)
{
    chart.line(x, y - 4.0, x + 24.0, y - 4.0, colour, " stroke-width=\"3\"");
    chart.text(x + 30.0, y, label);
}
}

void SvgPlot::write(std::ostream& out, const std::vector<GenerationRecord>& records, const std::string& subtitle)
{
    // The page size below is written straight to this stream, so the classic locale is needed here
    // too, to keep digit grouping out of the attributes.
    std::ostringstream svg;
    svg.imbue(std::locale::classic());
    Chart chart(svg);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pageWidth << "\" height=\"" << pageHeight
        << "\" viewBox=\"0 0 " << pageWidth << " " << pageHeight << "\" font-family=\"sans-serif\" font-size=\"13\""
        << " fill=\"#222222\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    chart.text(plotLeft, 30.0, "Vivarium: pursuit and fitness over the generations", " font-size=\"18\"");
    chart.text(plotLeft, 52.0, subtitle, " fill=\"#555555\"");

    // These starting values are what an empty history is drawn with. They also keep the axes from
    // shrinking onto tiny figures: the fitness axis reaches at least 1, the pursuit axis at least
    // 0.5, and zero is within both.
    double firstGeneration = 0.0;
    double lastGeneration = 1.0;
    double highestFitness = 1.0;
    double lowestPursuit = 0.0;
    double highestPursuit = 0.5;
    if (!records.empty()) {
        // Takes the records to be in rising order of generation. A single one gives equal ends,
        // which `tickRange` widens to a span of one.
        firstGeneration = records.front().generation;
        lastGeneration = records.back().generation;
    }
    const auto bestPerMinute = [](const GenerationRecord& r) {
        return LearningHistory::perMinute(r.bestFitness, r.simulatedSeconds);
    };
    const auto averagePerMinute = [](const GenerationRecord& r) {
        return LearningHistory::perMinute(r.averageFitness, r.simulatedSeconds);
    };
    // Only the raw figures are searched: a mean does not exceed the largest figure it is made
    // from, so the bold paths fit as well.
    for (const GenerationRecord& record : records) {
        // `perMinute` gives NaN for a generation without simulated time, which must not reach the
        // axis.
        for (const double fitness : {bestPerMinute(record), averagePerMinute(record)})
            if (std::isfinite(fitness))
                highestFitness = std::max(highestFitness, fitness);
        if (!std::isnan(record.pursuitEfficiency)) {
            lowestPursuit = std::min(lowestPursuit, record.pursuitEfficiency);
            highestPursuit = std::max(highestPursuit, record.pursuitEfficiency);
        }
    }
    const Range xRange = SvgText::tickRange(firstGeneration, lastGeneration, xTickTarget);
    const Range fitnessRange = SvgText::tickRange(0.0, highestFitness, yTickTarget);
    const Range pursuitRange = SvgText::tickRange(lowestPursuit, highestPursuit, yTickTarget);

    drawPanel(chart, xRange, pursuitRange, pursuitTop, pursuitBottom, "pursuit efficiency", false);
    drawPanel(chart, xRange, fitnessRange, fitnessTop, fitnessBottom, "fitness per minute", true);
    chart.text((plotLeft + plotRight) / 2.0, fitnessBottom + 45.0, "generation", " text-anchor=\"middle\"");
    // Without negative figures the range begins at 0 and the bottom axis is already the zero line.
    if (pursuitRange.low < 0.0) {
        const double zero = scale(0.0, pursuitRange, pursuitBottom, pursuitTop);
        chart.line(plotLeft, zero, plotRight, zero, "#999999", " stroke-dasharray=\"4 3\"");
    }

    drawSeries(chart, records, xRange, fitnessRange, fitnessTop, fitnessBottom, "best-fitness", bestColour,
        bestPerMinute);
    drawSeries(chart, records, xRange, fitnessRange, fitnessTop, fitnessBottom, "average-fitness", averageColour,
        averagePerMinute);
    drawSeries(chart, records, xRange, pursuitRange, pursuitTop, pursuitBottom, "pursuit-efficiency",
        pursuitColour, [](const GenerationRecord& r) { return r.pursuitEfficiency; });

    // The legends stand outside the panels, clear of the paths: y 68 is above the upper panel's
    // top at 80, and y 380 lies in the gap between 350 and 390.
    legendEntry(chart, plotRight - 330.0, 68.0, pursuitColour, "pursuit efficiency");
    chart.text(plotLeft + 10.0, pursuitTop + 18.0, "1: every ladybug runs straight at its food at full speed",
        " fill=\"#555555\"");
    legendEntry(chart, plotLeft + 10.0, fitnessTop - 10.0, bestColour, "best fitness");
    legendEntry(chart, plotLeft + 160.0, fitnessTop - 10.0, averageColour, "average fitness");
    chart.text(plotLeft + 330.0, fitnessTop - 10.0,
        "per simulated minute (shorter generations do not read as worse)", " fill=\"#555555\"");
    chart.text(plotLeft, 68.0, "bold: mean of the last " + std::to_string(movingAverageSpan) +
        " generations; faint: each generation", " fill=\"#555555\"");
    // The axes and the paths, with no points in them, are written all the same, so the ids exist
    // even then.
    if (records.empty())
        chart.text((plotLeft + plotRight) / 2.0, pursuitTop + 60.0, "no generation ran", " text-anchor=\"middle\"");
    svg << "</svg>\n";
    out << svg.str();
}
