/*
 * Draws the history of learning as two charts, one above the other, with a legend and the latest
 * figures. The owner asks `stale` whether the version or the place has changed, calls `rebuild` if
 * so, and `draw` then shows the baked canvas as often as needed. In a rebuild, `rangeOf` picks
 * each chart's vertical range from its series, a `ChartArea` turns generations and values into
 * pixels, and `drawAxes` and `drawSeries` both draw through it, so marks and figures agree. Both
 * charts share the same generations and the same left and right edges, so a generation stands at
 * the same x in each.
 */
#include "ui/LearningPanel.hpp"

#include "ui/AxisMarks.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Align = PanelCanvas::Align;

const sf::Color axis(60, 60, 60);
const sf::Color grid(0, 0, 0, 28);
const sf::Color bestColour(192, 57, 43);
const sf::Color averageColour(46, 111, 183);
const sf::Color pursuitColour(35, 137, 90);
/// Raw figures are drawn at this opacity, under their opaque moving average.
constexpr sf::Uint8 faint = 80;

constexpr float averageThickness = 2.5f;
/// The pursuit efficiency, the panel's lead, stands out from the fitness lines.
constexpr float pursuitThickness = 3.5f;
/// Half the side of a raw figure's square.
constexpr float rawHalf = 1.5f;

// Places inside the panel, from its top-left corner.
constexpr float padding = 10.0f;
constexpr float plotLeft = 56.0f;
// The right edge follows the panel's width; the columns and rows around it are fixed.
constexpr float plotRight = LearningPanel::width - 14.0f;
constexpr float legendRow = 28.0f;
constexpr float captionRow = 44.0f;
constexpr float secondCaptionRow = 58.0f;
constexpr float pursuitTop = 78.0f;
constexpr float pursuitBottom = 170.0f;
constexpr float fitnessTop = 186.0f;
constexpr float fitnessBottom = 250.0f;
// Where the three entries of the legend and of the latest figures begin.
constexpr float firstColumn = padding;
constexpr float secondColumn = 140.0f;
constexpr float thirdColumn = 280.0f;
constexpr float generationRow = 254.0f;
constexpr float latestRow = 278.0f;
constexpr float secondLatestRow = 296.0f;

// The values at the bottom and top of a chart. `rangeOf` makes `low` zero or less and `high` more
// than zero, so the difference is never zero.
struct Range {
    double low;
    double high;
};

/// The least round value at least `value` (> 0): 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a
/// power of ten, so that the chart's highest figure fills most of its height.
double niceCeiling(double value)
{
    // The power of ten at or below the value. For 37 it is 10, and the first step that reaches 37
    // is 4, giving 40. Zero or a negative value has no usable logarithm, hence the precondition.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
        if (step * power >= value)
            return step * power;
    }
    // Above 8 times the power the next round value is the next power: 85 gives 100.
    return 10.0 * power;
}

/// A range from 0 (or a nice value below the lowest figure when one is negative) to a nice
/// value above the highest, at least `least` high.
Range rangeOf(const ChartSeries* const* series, std::size_t count, double least)
{
    // Starting from 0 and `least` keeps zero on the chart and gives series without figures a range
    // with some height.
    double low = 0.0;
    double high = least;
    for (std::size_t s = 0; s < count; ++s) {
        for (const ChartPoint& point : series[s]->points) {
            for (const double value : {point.low, point.high, point.average}) {
                // NaN marks a figure that is absent, so it has no say in the range.
                if (std::isnan(value))
                    continue;
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
    }
    // The lowest figure is rounded away from zero by way of its opposite: −7 becomes −8. A lowest
    // figure of 0 must not reach `niceCeiling`.
    return {low < 0.0 ? -niceCeiling(-low) : 0.0, niceCeiling(high)};
}

/// A nice value as short as it can be written: 0.05, 200.
std::string mark(double value)
{
    std::ostringstream text;
    // The classic locale keeps the decimal point and leaves out digit grouping, whatever the
    // program's locale is.
    text.imbue(std::locale::classic());
    // Six significant digits hide the rounding noise of computed marks. The comparison with zero
    // turns −0 into 0, which would otherwise be written with its sign.
    text << std::setprecision(6) << (value == 0.0 ? 0.0 : value);
    return text.str();
}

/// The figures of the panel's chart mapped onto the window.
class ChartArea {
public:
    ChartArea(float left, float right, float top, float bottom, double firstGeneration, double lastGeneration,
              Range range)
        : left(left), right(right), top(top), bottom(bottom), first(firstGeneration), last(lastGeneration),
          range(range)
    {
    }

    float x(double generation) const
    {
        // A single generation has no span to divide by, so it stands in the middle.
        if (!(last > first))
            return (left + right) / 2.0f;
        return left + static_cast<float>((generation - first) / (last - first)) * (right - left);
    }

    float y(double value) const
    {
        // Window y grows downwards, so the share is taken off the bottom: with a range of 0 to 40
        // between y = 186 and 250, the value 10 has share 0.25 and lands at 234. Values outside
        // the range stay on the chart's edge.
        const double share = (value - range.low) / (range.high - range.low);
        return bottom - static_cast<float>(std::clamp(share, 0.0, 1.0)) * (bottom - top);
    }

    float left, right, top, bottom;
    double first, last;
    Range range;
};

void drawAxes(PanelCanvas& canvas, const ChartArea& chart)
{
    // The least distance between labels is the height of their text and 2 px more, so that they do
    // not run together.
    const float labelGap = PanelCanvas::labelSize + 2.0f;
    for (const AxisMarks::Mark& at : AxisMarks::of(chart.range.low, chart.range.high, chart.top, chart.bottom, labelGap)) {
        // The line at zero is darker than the grid, because with negative figures it stands above
        // the bottom axis and would be lost among the other marks.
        canvas.line({chart.left, at.y}, {chart.right, at.y}, 1.0f, at.value == 0.0 ? sf::Color(0, 0, 0, 70) : grid);
        if (at.labelled)
            canvas.text(mark(at.value), {chart.left - 5.0f, at.y - 8.0f}, PanelCanvas::labelSize, PanelCanvas::softInk,
                        Align::Right);
    }
    canvas.line({chart.left, chart.top}, {chart.left, chart.bottom}, 1.0f, axis);
    canvas.line({chart.left, chart.bottom}, {chart.right, chart.bottom}, 1.0f, axis);
}

void drawSeries(PanelCanvas& canvas, const ChartArea& chart, const ChartSeries& series, sf::Color colour,
                float thickness = averageThickness)
{
    const sf::Color raw(colour.r, colour.g, colour.b, faint);
    // The raw figures go first, so that the moving average lies over them.
    for (const ChartPoint& point : series.points) {
        if (std::isnan(point.low))
            continue;
        const float x = chart.x(point.generation);
        const float high = chart.y(point.high);
        const float low = chart.y(point.low);
        // A point that merges several generations becomes a bar from its highest to its lowest
        // figure. As y grows downwards, `low - high` is not negative: y from 100 to 120 gives a
        // top of 98.5 and a height of 23. Equal figures give a 3 px square.
        canvas.rectangle({x - rawHalf, high - rawHalf, 2.0f * rawHalf, low - high + 2.0f * rawHalf}, raw);
    }
    const ChartPoint* previous = nullptr;
    for (const ChartPoint& point : series.points) {
        // A missing average breaks the line, so that no segment bridges the gap.
        if (std::isnan(point.average)) {
            previous = nullptr;
            continue;
        }
        const sf::Vector2f at(chart.x(point.generation), chart.y(point.average));
        // The first point after a gap has nothing to join, so it gets a small square; without it,
        // a lone average would not be seen.
        if (previous)
            canvas.line({chart.x(previous->generation), chart.y(previous->average)}, at, thickness, colour);
        else
            canvas.rectangle({at.x - 1.0f, at.y - 1.0f, 2.0f, 2.0f}, colour);
        previous = &point;
    }
}

void legendEntry(PanelCanvas& canvas, sf::Vector2f at, sf::Color colour, const std::string& label,
                 float thickness = averageThickness)
{
    // The sample has the thickness of the line it stands for, so the pursuit entry is bolder here
    // too.
    canvas.line({at.x, at.y + 7.0f}, {at.x + 18.0f, at.y + 7.0f}, thickness, colour);
    canvas.text(label, {at.x + 23.0f, at.y}, PanelCanvas::labelSize, PanelCanvas::ink);
}
}

bool LearningPanel::stale(unsigned long version, const sf::FloatRect& area) const
{
    // Before the first rebuild there is no version, which counts as stale whatever the arguments
    // are.
    return !builtVersion || *builtVersion != version || builtArea != area;
}

void LearningPanel::rebuild(const LearningFigures& figures, unsigned long version, const sf::FloatRect& area,
                            const sf::Font* font)
{
    // Recorded before any drawing, so that the early return below also leaves the panel up to
    // date.
    builtVersion = version;
    builtArea = area;
    canvas.startPanel(area, font);
    const float left = area.left;
    const float top = area.top;

    std::string since = "since the start";
    if (figures.restartGeneration) {
        since = figures.restart == LearningFigures::Restart::load ? "new history since loading generation "
                                                                  : "new history since recoding at generation ";
        since += std::to_string(*figures.restartGeneration);
    }
    canvas.text("Learning, " + since, {left + padding, top + 6.0f}, PanelCanvas::titleSize, PanelCanvas::ink);
    legendEntry(canvas, {left + firstColumn, top + legendRow}, pursuitColour, "pursuit efficiency", pursuitThickness);
    legendEntry(canvas, {left + secondColumn, top + legendRow}, bestColour, "best fitness / min");
    legendEntry(canvas, {left + thirdColumn, top + legendRow}, averageColour, "average fitness / min");
    canvas.text("fitness per simulated minute: generations get shorter as they learn", {left + padding, top + captionRow},
                PanelCanvas::labelSize, PanelCanvas::softInk);
    canvas.text("bold: mean of the last 10 generations; faint: each generation", {left + padding, top + secondCaptionRow},
                PanelCanvas::labelSize, PanelCanvas::softInk);

    const double first = figures.firstGeneration;
    const double last = figures.lastGeneration;
    const ChartSeries* pursuit[] = {&figures.pursuit};
    const ChartSeries* fitness[] = {&figures.bestPerMinute, &figures.averagePerMinute};
    // Pursuit efficiency is at most 1; a tenth is room enough for the figures of a young history.
    const ChartArea pursuitChart(left + plotLeft, left + plotRight, top + pursuitTop, top + pursuitBottom, first,
                                 last, rangeOf(pursuit, 1, 0.1));
    // The two fitness series share one range, so that their lines can be compared. The least
    // height of 1 applies while the figures are lower.
    const ChartArea fitnessChart(left + plotLeft, left + plotRight, top + fitnessTop, top + fitnessBottom, first,
                                 last, rangeOf(fitness, 2, 1.0));
    drawAxes(canvas, pursuitChart);
    drawAxes(canvas, fitnessChart);

    // With no generation ended there are no latest figures to write, so the build stops at the
    // empty axes and a note in the upper chart.
    if (figures.generations == 0) {
        canvas.text("no generation has ended yet",
                    {left + (plotLeft + plotRight) / 2.0f, top + (pursuitTop + pursuitBottom) / 2.0f - 6.0f},
                    PanelCanvas::labelSize, PanelCanvas::softInk, Align::Centre);
        // Each way out of the build must bake what it has put on the canvas.
        canvas.bake();
        return;
    }
    // The best fitness is drawn after the average, so it stays on top where the two meet.
    drawSeries(canvas, fitnessChart, figures.averagePerMinute, averageColour);
    drawSeries(canvas, fitnessChart, figures.bestPerMinute, bestColour);
    drawSeries(canvas, pursuitChart, figures.pursuit, pursuitColour, pursuitThickness);

    canvas.text(std::to_string(figures.firstGeneration), {left + plotLeft, top + generationRow}, PanelCanvas::labelSize, PanelCanvas::softInk,
                first < last ? Align::Left : Align::Centre);
    // With a single generation, the number at the right would only repeat the one at the left.
    if (first < last)
        canvas.text(std::to_string(figures.lastGeneration), {left + plotRight, top + generationRow}, PanelCanvas::labelSize,
                    PanelCanvas::softInk, Align::Right);
    // How many generations the chart holds, and how many each point merges past 500 of them.
    std::string held = "generation (" + std::to_string(figures.generations);
    // Fewer points than generations means that some were merged. The division rounds up: 1200
    // generations in 500 points give (1200 + 499) / 500 = 3 a point.
    const std::size_t points = figures.pursuit.points.size();
    if (points < figures.generations)
        held += ", about " + std::to_string((figures.generations + points - 1) / points) + " a point";
    canvas.text(held + ")", {left + (plotLeft + plotRight) / 2.0f, top + generationRow}, PanelCanvas::labelSize,
                PanelCanvas::softInk, Align::Centre);
    canvas.text("Generation " + std::to_string(figures.lastGeneration) + ", in brackets the mean of the last 10:",
                {left + padding, top + latestRow}, PanelCanvas::labelSize, PanelCanvas::ink);
    // Pursuit efficiency needs three decimals, being at most 1; the fitness figures are rounded to
    // whole numbers. The colours repeat those of the legend, entry by entry in the same columns.
    canvas.text("pursuit " + PanelCanvas::fixed(figures.pursuit.latest, 3) + " (" + PanelCanvas::fixed(figures.pursuit.latestAverage, 3) + ")",
                {left + firstColumn, top + secondLatestRow}, PanelCanvas::labelSize, pursuitColour);
    canvas.text("best " + PanelCanvas::fixed(figures.bestPerMinute.latest, 0) + "/min (" +
                    PanelCanvas::fixed(figures.bestPerMinute.latestAverage, 0) + ")",
                {left + secondColumn, top + secondLatestRow}, PanelCanvas::labelSize, bestColour);
    canvas.text("average " + PanelCanvas::fixed(figures.averagePerMinute.latest, 0) + "/min (" +
                    PanelCanvas::fixed(figures.averagePerMinute.latestAverage, 0) + ")",
                {left + thirdColumn, top + secondLatestRow}, PanelCanvas::labelSize, averageColour);
    canvas.bake();
}

void LearningPanel::draw(sf::RenderTarget& target) const
{
    canvas.draw(target);
}
