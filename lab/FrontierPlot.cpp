/*
 * Draws frontier points as an SVG chart of pursuit against exposure, with a legend to the right.
 * One pass over the points sets the axes, and the scales made from them place everything after.
 * SVG paints in document order, so grid, policy curve, frontier and evolved squares are laid one
 * over another as written. `onFrontier` must already be set, as by `Frontier::mark`, and a NaN
 * `sense` selects the evolved points. A running height places the legend rows, so each group drawn
 * moves the next one's row down.
 */
#include "lab/FrontierPlot.hpp"

#include "statistics/SvgText.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <sstream>

namespace {
// The page and the plot within it, px.
constexpr double pageWidth = 960.0;
constexpr double pageHeight = 640.0;
// The plot is 670 px wide and 490 px high; the margins around it hold the title, tick labels and
// axis names, and the legend starts 20 px beyond its right edge.
constexpr double plotLeft = 90.0;
constexpr double plotRight = 760.0;
constexpr double plotTop = 80.0;
constexpr double plotBottom = 570.0;
constexpr double legendLeft = 780.0;
// Distance between the baselines of two legend rows.
constexpr double legendRowHeight = 20.0;
/// About this many ticks on an axis.
constexpr int tickTarget = 6;
constexpr double pointRadius = 3.5;
// Half the side of an evolved point's square, which is centred on its point.
constexpr double squareHalf = 4.5;

const char* const frontierColour = "#111111";
const char* const evolvedColour = "#c0392b";
/// One colour a sensing range, in the order they come.
constexpr std::array<const char*, 6> senseColours{{"#2e6fb7", "#23895a", "#8e44ad", "#d68910", "#17a589", "#7f8c8d"}};

using Axis = SvgText::TickRange;

// Both axes ask for the same number of ticks; the range that comes back, not the raw data, is what
// the scales use.
Axis axisOver(double low, double high)
{
    return SvgText::tickRange(low, high, tickTarget);
}

// A point lacking either figure has no place on the chart. Every loop below leaves such points
// out, as NaN would end up in the axes and coordinates.
bool drawn(const FrontierPoint& point)
{
    return !std::isnan(point.pursuit.mean) && !std::isnan(point.exposure.mean);
}
}

void FrontierPlot::write(std::ostream& out, const std::vector<FrontierPoint>& points, const std::string& subtitle)
{
    // The axes hold every point with its error bars, and both start at 0.
    double maxExposure = 0.0;
    // Starting at 0 keeps 0 on the axis, and only an error bar or mean below it moves the lower
    // end: pursuit 0.05 with error 0.08 lowers it to -0.03.
    double minPursuit = 0.0;
    double maxPursuit = 0.0;
    for (const FrontierPoint& point : points) {
        if (!drawn(point))
            continue;
        // An unknown standard error counts as 0 here, so that the mean itself still widens the
        // axes.
        const double exposureError = std::isnan(point.exposure.standardError) ? 0.0 : point.exposure.standardError;
        const double pursuitError = std::isnan(point.pursuit.standardError) ? 0.0 : point.pursuit.standardError;
        maxExposure = std::max(maxExposure, point.exposure.mean + exposureError);
        maxPursuit = std::max(maxPursuit, point.pursuit.mean + pursuitError);
        minPursuit = std::min(minPursuit, point.pursuit.mean - pursuitError);
    }
    const Axis across = axisOver(0.0, maxExposure);
    const Axis up = axisOver(minPursuit, maxPursuit);
    // On an axis from 0 to 1, exposure 0.5 lands at 90 + 0.5 * 670 = 425.
    const auto x = [&across](double exposure) {
        return plotLeft + (exposure - across.low) / (across.high - across.low) * (plotRight - plotLeft);
    };
    // Subtracted from the bottom because y grows downwards in SVG: on an axis from 0 to 1, pursuit
    // 0.25 lands at 570 - 0.25 * 490 = 447.5.
    const auto y = [&up](double pursuit) {
        return plotBottom - (pursuit - up.low) / (up.high - up.low) * (plotBottom - plotTop);
    };
    // One "x,y" pair, as a polyline's `points` attribute takes them.
    const auto at = [&](double exposure, double pursuit) {
        return SvgText::coordinate(x(exposure)) + "," + SvgText::coordinate(y(pursuit));
    };

    // The page is put together in memory and handed to `out` in one piece at the end. Texts that
    // come from outside, the subtitle and the labels, go through `SvgText::escaped`, since a bare
    // "&" or "<" would break the XML.
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << SvgText::coordinate(pageWidth) << "\" height=\""
        << SvgText::coordinate(pageHeight) << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << SvgText::coordinate(plotLeft) << "\" y=\"30\" font-size=\"18\">"
        << "What the senses allow: hazard exposure against pursuit</text>\n"
        << "<text x=\"" << SvgText::coordinate(plotLeft) << "\" y=\"52\" fill=\"#555555\">"
        << SvgText::escaped(subtitle) << "</text>\n";

    // Axes, ticks and grid.
    svg << "<g stroke=\"#dddddd\">\n";
    // Half a step of slack keeps the last tick when adding up steps overshoots: three steps of 0.2
    // give slightly more than 0.6, yet stay below 0.7, while the next, 0.8, does not.
    for (double tick = across.low; tick <= across.high + across.step / 2; tick += across.step)
        svg << "<line x1=\"" << SvgText::coordinate(x(tick)) << "\" y1=\"" << SvgText::coordinate(plotTop) << "\" x2=\""
            << SvgText::coordinate(x(tick)) << "\" y2=\"" << SvgText::coordinate(plotBottom) << "\"/>\n";
    for (double tick = up.low; tick <= up.high + up.step / 2; tick += up.step)
        svg << "<line x1=\"" << SvgText::coordinate(plotLeft) << "\" y1=\"" << SvgText::coordinate(y(tick)) << "\" x2=\""
            << SvgText::coordinate(plotRight) << "\" y2=\"" << SvgText::coordinate(y(tick)) << "\"/>\n";
    // A new group, so that the tick labels do not inherit the grey stroke of the grid lines.
    svg << "</g>\n<g>\n";
    for (double tick = across.low; tick <= across.high + across.step / 2; tick += across.step)
        svg << "<text x=\"" << SvgText::coordinate(x(tick)) << "\" y=\"" << SvgText::coordinate(plotBottom + 18)
            << "\" text-anchor=\"middle\">" << SvgText::number(tick) << "</text>\n";
    // The 4 px shift brings the text level with its grid line, since an SVG text's y is its
    // baseline.
    for (double tick = up.low; tick <= up.high + up.step / 2; tick += up.step)
        svg << "<text x=\"" << SvgText::coordinate(plotLeft - 8) << "\" y=\"" << SvgText::coordinate(y(tick) + 4)
            << "\" text-anchor=\"end\">" << SvgText::number(tick) << "</text>\n";
    // The axis names are centred on the plot, across at (90 + 760) / 2 = 425 and upright at (80 +
    // 570) / 2 = 325. The upright one is moved first and then turned about its own anchor.
    svg << "<text x=\"" << SvgText::coordinate((plotLeft + plotRight) / 2) << "\" y=\""
        << SvgText::coordinate(plotBottom + 44) << "\" text-anchor=\"middle\">"
        << "hazard exposure (share of moving time within a hazard's reach)</text>\n"
        << "<text transform=\"translate(30," << SvgText::coordinate((plotTop + plotBottom) / 2)
        << ") rotate(-90)\" text-anchor=\"middle\">pursuit efficiency</text>\n"
        << "<rect x=\"" << SvgText::coordinate(plotLeft) << "\" y=\"" << SvgText::coordinate(plotTop) << "\" width=\""
        << SvgText::coordinate(plotRight - plotLeft) << "\" height=\"" << SvgText::coordinate(plotBottom - plotTop)
        << "\" fill=\"none\" stroke=\"#888888\"/>\n</g>\n";

    // The policy's points joined in the order of their margins, each coloured by the sensing
    // range it ran at.
    std::vector<const FrontierPoint*> curve;
    // The distinct sensing ranges that are really drawn, so the legend names no range without a
    // point.
    std::vector<double> senses;
    for (const FrontierPoint& point : points) {
        if (std::isnan(point.sense) || !drawn(point))
            continue;
        curve.push_back(&point);
        if (std::find(senses.begin(), senses.end(), point.sense) == senses.end())
            senses.push_back(point.sense);
    }
    // Sorted here, so the curve does not depend on the order the caller gives the points in.
    std::sort(curve.begin(), curve.end(), [](const FrontierPoint* a, const FrontierPoint* b) { return a->margin < b->margin; });
    // Sorted before colours are handed out, so the shortest range takes the first colour and the
    // legend rows rise.
    std::sort(senses.begin(), senses.end());
    const auto colourOf = [&senses](double sense) {
        const std::size_t index = static_cast<std::size_t>(std::find(senses.begin(), senses.end(), sense) - senses.begin());
        // The colours repeat after six: a seventh sensing range gets the first one again.
        return senseColours[index % senseColours.size()];
    };
    svg << "<g id=\"avoid\">\n";
    // A line needs two points; a lone one is shown by its circle only.
    if (curve.size() > 1) {
        svg << "<polyline fill=\"none\" stroke=\"#999999\" stroke-width=\"1.5\" points=\"";
        // The space goes before every pair but the first, which separates them without a trailing
        // one.
        for (std::size_t i = 0; i < curve.size(); ++i)
            svg << (i ? " " : "") << at(curve[i]->exposure.mean, curve[i]->pursuit.mean);
        svg << "\"/>\n";
    }
    // Circles follow the line so that they lie on top of it. Each has its margin in small print
    // below right, and a title that viewers can show as a tooltip.
    for (const FrontierPoint* point : curve) {
        svg << "<circle cx=\"" << SvgText::coordinate(x(point->exposure.mean)) << "\" cy=\""
            << SvgText::coordinate(y(point->pursuit.mean)) << "\" r=\"" << SvgText::coordinate(pointRadius) << "\" fill=\""
            << colourOf(point->sense) << "\"><title>" << SvgText::escaped(point->label) << ": exposure "
            << SvgText::number(point->exposure.mean) << ", pursuit " << SvgText::number(point->pursuit.mean)
            << "</title></circle>\n<text x=\"" << SvgText::coordinate(x(point->exposure.mean) + 6) << "\" y=\""
            << SvgText::coordinate(y(point->pursuit.mean) + 14) << "\" font-size=\"10\" fill=\"#555555\">"
            << SvgText::number(point->margin) << "</text>\n";
    }
    svg << "</g>\n";
    // Height of the next legend row. With two sensing ranges the heading is at 80, the ranges at
    // 100 and 120, the frontier at 140 and the evolved row at 160.
    double legendY = plotTop;
    svg << "<text x=\"" << SvgText::coordinate(legendLeft) << "\" y=\"" << SvgText::coordinate(legendY)
        << "\" fill=\"#555555\">avoid policy, by margin (px)</text>\n";
    legendY += legendRowHeight;
    for (const double sense : senses) {
        svg << "<text x=\"" << SvgText::coordinate(legendLeft) << "\" y=\"" << SvgText::coordinate(legendY)
            << "\" fill=\"" << colourOf(sense) << "\">sensing " << SvgText::number(sense) << " px</text>\n";
        legendY += legendRowHeight;
    }

    // The frontier through its points, lowest exposure first.
    std::vector<const FrontierPoint*> front;
    for (const FrontierPoint& point : points) {
        if (point.onFrontier && drawn(point))
            front.push_back(&point);
    }
    // By exposure, not by margin as the curve above, to join the points in the order
    // `Frontier::mark` interpolates between them.
    std::sort(front.begin(), front.end(), [](const FrontierPoint* a, const FrontierPoint* b) {
        return a->exposure.mean < b->exposure.mean;
    });
    // Without frontier points both the line and its legend row are left out, and the row's height
    // stays free for the evolved one.
    if (!front.empty()) {
        svg << "<polyline id=\"frontier\" fill=\"none\" stroke=\"" << frontierColour << "\" stroke-width=\"3\" points=\"";
        for (std::size_t i = 0; i < front.size(); ++i)
            svg << (i ? " " : "") << at(front[i]->exposure.mean, front[i]->pursuit.mean);
        svg << "\"/>\n<text x=\"" << SvgText::coordinate(legendLeft) << "\" y=\"" << SvgText::coordinate(legendY)
            << "\" fill=\"" << frontierColour << "\" font-weight=\"bold\">frontier</text>\n";
        legendY += legendRowHeight;
    }

    // The evolved settings, with their standard errors.
    bool anyEvolved = false;
    // The group sets the colour once for bars, squares and labels. It is written even when it
    // stays empty; only the legend row depends on `anyEvolved`.
    svg << "<g id=\"evolved\" stroke=\"" << evolvedColour << "\" fill=\"" << evolvedColour << "\">\n";
    for (const FrontierPoint& point : points) {
        if (!std::isnan(point.sense) || !drawn(point))
            continue;
        anyEvolved = true;
        const double cx = x(point.exposure.mean);
        const double cy = y(point.pursuit.mean);
        // The bars reach one standard error to each side: mean 0.4 with error 0.05 spans 0.35 to
        // 0.45. A NaN error leaves out its own bar, while the other bar and the square are still
        // drawn.
        if (!std::isnan(point.exposure.standardError))
            svg << "<line x1=\"" << SvgText::coordinate(x(point.exposure.mean - point.exposure.standardError)) << "\" y1=\""
                << SvgText::coordinate(cy) << "\" x2=\"" << SvgText::coordinate(x(point.exposure.mean + point.exposure.standardError))
                << "\" y2=\"" << SvgText::coordinate(cy) << "\"/>\n";
        if (!std::isnan(point.pursuit.standardError))
            svg << "<line x1=\"" << SvgText::coordinate(cx) << "\" y1=\""
                << SvgText::coordinate(y(point.pursuit.mean - point.pursuit.standardError)) << "\" x2=\""
                << SvgText::coordinate(cx) << "\" y2=\"" << SvgText::coordinate(y(point.pursuit.mean + point.pursuit.standardError))
                << "\"/>\n";
        // SVG places a rectangle by its top left corner, hence the step back by half a side, 4.5
        // px, for a square of 9 px. The label turns off the group's stroke, which would thicken
        // its letters.
        svg << "<rect x=\"" << SvgText::coordinate(cx - squareHalf) << "\" y=\"" << SvgText::coordinate(cy - squareHalf)
            << "\" width=\"" << SvgText::coordinate(2 * squareHalf) << "\" height=\"" << SvgText::coordinate(2 * squareHalf)
            << "\"/>\n<text x=\"" << SvgText::coordinate(cx + 7) << "\" y=\"" << SvgText::coordinate(cy - 6)
            << "\" stroke=\"none\" font-size=\"11\">" << SvgText::escaped(point.label) << "</text>\n";
    }
    svg << "</g>\n";
    // Decided after the loop, as only then is it known whether any evolved point could be drawn.
    if (anyEvolved)
        svg << "<text x=\"" << SvgText::coordinate(legendLeft) << "\" y=\"" << SvgText::coordinate(legendY)
            << "\" fill=\"" << evolvedColour << "\">evolved (mean, late)</text>\n";
    svg << "</svg>\n";
    out << svg.str();
}
