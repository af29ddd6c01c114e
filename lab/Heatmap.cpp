/*
 * Turns the rows of a sweep into one self-contained SVG page. The distinct grids and rates are
 * gathered first, then the range of the means; the page's measures follow from the former and each
 * cell's colour from the latter, so both must be complete before drawing starts. Each cell then
 * looks up its row by its combination, and the legend is drawn from the same colour table as the
 * cells. The page is built in memory and reaches the caller's stream in one piece at the end.
 */
#include "lab/Heatmap.hpp"

#include "lab/Receptors.hpp"
#include "statistics/SvgText.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// The page, px: a title, then one grid under another, a legend on the right.
constexpr double pageMargin = 20.0;
constexpr double gridLeft = 120.0;
// The first grid's title stands at 136 - 54 = 82, clear of the subtitle's baseline at 52.
constexpr double firstGridTop = 136.0;
constexpr double cellWidth = 110.0;
constexpr double cellHeight = 48.0;
/// From the bottom of one grid to the top of the next: room for the next grid's titles.
constexpr double gridGap = 90.0;
/// How far above its grid a grid's title, its axis label and its column values stand.
constexpr double titleRise = 54.0;
constexpr double axisLabelRise = 30.0;
constexpr double valueRise = 10.0;
/// Baselines of a cell's mean and standard error below its top.
constexpr double meanBaseline = 21.0;
constexpr double errorBaseline = 37.0;
constexpr double legendGap = 40.0;
constexpr double legendWidth = 18.0;
constexpr double legendRoom = 120.0;
constexpr double bottomMargin = 30.0;
constexpr double minPageWidth = 760.0;
/// Digits of a cell's label: pursuit efficiency is a share, so thousandths tell settings apart.
constexpr int labelDecimals = 3;

// A grey outside the scale, so that a missing figure cannot be read as a low one.
const char* const missingColour = "#d9d9d9";
/// From the lowest mean to the highest: pale yellow, green, dark green.
constexpr std::array<std::array<double, 3>, 3> scaleStops{{{255, 247, 188}, {65, 171, 93}, {0, 68, 27}}};
/// On cells darker than this share of the scale, labels are white.
constexpr double whiteLabelsFrom = 0.6;

std::string colourAt(double share)
{
    share = std::clamp(share, 0.0, 1.0);
    // With three stops a share of 0.75 gives position 1.5: low is 1 and t is 0.5, halfway from
    // green to dark green, which comes out as #21783c.
    const double position = share * static_cast<double>(scaleStops.size() - 1);
    // A share of 1 gives position 2; holding low at 1 makes t 1, so the last stop is reached
    // without reading past the table.
    const std::size_t low = std::min(static_cast<std::size_t>(position), scaleStops.size() - 2);
    const double t = position - static_cast<double>(low);
    // Room for "#", six hex digits and the terminating zero. That suffices because the stops lie
    // within 0..255 and t within 0..1, so each channel takes two digits.
    char text[8];
    int channels[3];
    for (std::size_t c = 0; c < 3; ++c)
        channels[c] = static_cast<int>(std::lround(scaleStops[low][c] + (scaleStops[low + 1][c] - scaleStops[low][c]) * t));
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channels[0], channels[1], channels[2]);
    return text;
}

std::string fixed(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed);
    text.precision(labelDecimals);
    text << value;
    // A text of nothing but minus, zeros and point is a zero: -0.0004 becomes "0.000", while
    // -0.012 keeps its sign because of the 1 in it.
    const std::string shown = text.str();
    // A mean that rounds to zero from below would show as "-0.000".
    return shown.find_first_not_of("-0.") == std::string::npos ? shown.substr(shown[0] == '-' ? 1 : 0) : shown;
}

/// A grid's: the receptor coding and hazard count its combinations share.
struct Panel {
    SmartBug::ReceptorCoding receptors;
    int hazards;

    // Needed by distinct, which searches with std::find, and by the search for a cell's row.
    bool operator==(const Panel& other) const { return receptors == other.receptors && hazards == other.hazards; }
};

/// The grid's title; the coding is named only in a heatmap where one is not the design's.
std::string titleOf(const Panel& panel, bool namingCodings)
{
    const std::string hazards = panel.hazards == 0 ? "no hazards"
        : panel.hazards == 1                       ? "1 hazard"
                                                   : std::to_string(panel.hazards) + " hazards";
    return namingCodings ? std::string(Receptors::name(panel.receptors)) + " receptors, " + hazards : hazards;
}

/// The distinct values of a field of the rows, in the order they first come.
template <typename T, typename Field>
std::vector<T> distinct(const std::vector<SweepRow>& rows, Field field)
{
    std::vector<T> values;
    for (const SweepRow& row : rows) {
        const T value = field(row);
        // Rates are compared exactly, so two that differ only in their last bits would get a
        // column or line each.
        if (std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    return values;
}

void text(std::ostream& svg, double x, double y, const std::string& content, const std::string& extra = "")
{
    // The content is escaped but `extra` goes in as it is: it must be ready-made attributes
    // beginning with a space.
    svg << "<text x=\"" << SvgText::coordinate(x) << "\" y=\"" << SvgText::coordinate(y) << "\"" << extra << ">"
        << SvgText::escaped(content) << "</text>\n";
}
}

void Heatmap::write(std::ostream& out, const std::vector<SweepRow>& rows, const std::string& subtitle)
{
    const std::vector<Panel> panels =
        distinct<Panel>(rows, [](const SweepRow& r) { return Panel{r.combination.receptors, r.combination.hazards}; });
    // One row with another coding is enough to name the coding in all titles, the design's
    // included.
    const bool namingCodings = std::any_of(rows.begin(), rows.end(),
        [](const SweepRow& r) { return r.combination.receptors != SmartBug::ReceptorCoding::design; });
    const std::vector<double> mutations = distinct<double>(rows, [](const SweepRow& r) { return r.combination.mutation; });
    const std::vector<double> elitisms = distinct<double>(rows, [](const SweepRow& r) { return r.combination.elitism; });

    // Starting the wrong way round lets the first figure set both ends.
    double lowest = INFINITY;
    double highest = -INFINITY;
    for (const SweepRow& row : rows) {
        if (!std::isnan(row.pursuitLast.mean)) {
            lowest = std::min(lowest, row.pursuitLast.mean);
            highest = std::max(highest, row.pursuitLast.mean);
        }
    }
    // Without a figure the ends are still infinite and the wrong way round, so this is false.
    const bool anyFigure = lowest <= highest;
    // From 0.2 to 0.6, a mean of 0.3 lies at a quarter of the scale. When all means are equal the
    // middle colour is used, which avoids dividing zero by zero.
    const auto share = [&](double value) { return highest > lowest ? (value - lowest) / (highest - lowest) : 0.5; };

    const double gridWidth = cellWidth * static_cast<double>(mutations.size());
    const double gridHeight = cellHeight * static_cast<double>(elitisms.size());
    const double legendLeft = gridLeft + gridWidth + legendGap;
    // A single mutation rate needs only 120 + 110 + 40 + 120 = 390 px; the minimum leaves room for
    // the title line.
    const double pageWidth = std::max(minPageWidth, legendLeft + legendRoom);
    // Every grid counts one gap, and the last one's is taken off again: two grids of three elitism
    // rates end at 136 + 2 * (144 + 90) - 90 = 514.
    const double gridsBottom = firstGridTop + static_cast<double>(panels.size()) * (gridHeight + gridGap) - gridGap;
    // Without rows the formula above gives 46, above the first grid's top; two cells' height, the
    // least the legend takes, is kept instead.
    const double pageHeight = std::max(gridsBottom, firstGridTop + 2.0 * cellHeight) + bottomMargin;

    // Numbers such as the page's width are streamed in directly, so the classic locale is set
    // here: a decimal comma or digit grouping would spoil the attributes.
    std::ostringstream svg;
    svg.imbue(std::locale::classic());
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pageWidth << "\" height=\"" << pageHeight
        << "\" viewBox=\"0 0 " << pageWidth << " " << pageHeight << "\" font-family=\"sans-serif\" font-size=\"13\""
        << " fill=\"#222222\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    text(svg, pageMargin, 30.0, "Vivarium: pursuit efficiency over the last ten generations, mean \u00b1 standard error",
        " font-size=\"17\"");
    text(svg, pageMargin, 52.0, subtitle, " fill=\"#555555\"");

    for (std::size_t p = 0; p < panels.size(); ++p) {
        const Panel& panel = panels[p];
        const std::string panelTitle = titleOf(panel, namingCodings);
        const double top = firstGridTop + static_cast<double>(p) * (gridHeight + gridGap);
        text(svg, pageMargin, top - titleRise, panelTitle, " font-size=\"15\" font-weight=\"bold\"");
        text(svg, gridLeft + gridWidth / 2.0, top - axisLabelRise, "mutation rate",
            " text-anchor=\"middle\" fill=\"#555555\"");
        text(svg, pageMargin, top - valueRise, "elitism rate", " fill=\"#555555\"");
        for (std::size_t m = 0; m < mutations.size(); ++m) {
            text(svg, gridLeft + (static_cast<double>(m) + 0.5) * cellWidth, top - valueRise, SvgText::number(mutations[m]),
                " text-anchor=\"middle\"");
        }
        for (std::size_t e = 0; e < elitisms.size(); ++e) {
            const double y = top + static_cast<double>(e) * cellHeight;
            // The 4 px lower the baseline so that the text looks centred on the line of cells.
            text(svg, gridLeft - 10.0, y + cellHeight / 2.0 + 4.0, SvgText::number(elitisms[e]), " text-anchor=\"end\"");
            for (std::size_t m = 0; m < mutations.size(); ++m) {
                const double x = gridLeft + static_cast<double>(m) * cellWidth;
                // Should two rows share a combination, the first is shown.
                const auto row = std::find_if(rows.begin(), rows.end(), [&](const SweepRow& r) {
                    return Panel{r.combination.receptors, r.combination.hazards} == panel && r.combination.mutation == mutations[m]
                        && r.combination.elitism == elitisms[e];
                });
                // The end is tested first, since only a found row may be read.
                const bool known = row != rows.end() && !std::isnan(row->pursuitLast.mean);
                // The 0 for an unknown cell is a filler: such a cell takes the grey and the
                // default ink.
                const double cellShare = known ? share(row->pursuitLast.mean) : 0.0;
                std::string title = panelTitle + ", mutation " + SvgText::number(mutations[m]) + ", elitism "
                    + SvgText::number(elitisms[e]) + ": ";
                if (known) {
                    title += fixed(row->pursuitLast.mean);
                    // A mean may come without a standard error; the ± part is then left out here
                    // and in the label below.
                    if (!std::isnan(row->pursuitLast.standardError))
                        title += " \u00b1 " + fixed(row->pursuitLast.standardError);
                    title += " over " + std::to_string(row->seeds) + (row->seeds == 1 ? " seed" : " seeds");
                } else {
                    title += "no figure";
                }
                // Browsers show a group's title as a tooltip, for the labels as well as the
                // rectangle.
                svg << "<g class=\"cell\"><title>" << SvgText::escaped(title) << "</title>\n"
                    << "<rect x=\"" << SvgText::coordinate(x) << "\" y=\"" << SvgText::coordinate(y) << "\" width=\""
                    << SvgText::coordinate(cellWidth) << "\" height=\"" << SvgText::coordinate(cellHeight) << "\" fill=\""
                    << (known ? colourAt(cellShare) : missingColour) << "\" stroke=\"#ffffff\"/>\n";
                const std::string ink = known && cellShare > whiteLabelsFrom ? " fill=\"#ffffff\"" : "";
                const double middle = x + cellWidth / 2.0;
                if (known) {
                    text(svg, middle, y + meanBaseline, fixed(row->pursuitLast.mean), " text-anchor=\"middle\" font-weight=\"bold\"" + ink);
                    if (!std::isnan(row->pursuitLast.standardError))
                        text(svg, middle, y + errorBaseline, "\u00b1 " + fixed(row->pursuitLast.standardError),
                            " text-anchor=\"middle\" font-size=\"11\"" + ink);
                } else {
                    // The dash stands between the two baselines, 29 px below the cell's top.
                    text(svg, middle, y + (meanBaseline + errorBaseline) / 2.0, "\u2013", " text-anchor=\"middle\"");
                }
                svg << "</g>\n";
            }
        }
    }

    if (anyFigure) {
        // The scale: highest at the top, as on a map's key.
        const double legendTop = firstGridTop;
        // The same minimum as in the page's height, so the bar stays on the page even beside a
        // single line of cells.
        const double legendHeight = std::max(gridsBottom - firstGridTop, 2.0 * cellHeight);
        // The gradient runs from y 1 up to y 0, which puts offset 0, the lowest mean's colour, at
        // the foot.
        svg << "<defs><linearGradient id=\"scale\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">\n";
        // The offsets 0, 0.5 and 1 fall exactly on the table's stops, so the bar matches the
        // cells' colours.
        for (std::size_t s = 0; s < scaleStops.size(); ++s) {
            const double at = static_cast<double>(s) / static_cast<double>(scaleStops.size() - 1);
            svg << "<stop offset=\"" << at << "\" stop-color=\"" << colourAt(at) << "\"/>\n";
        }
        svg << "</linearGradient></defs>\n"
            << "<rect x=\"" << SvgText::coordinate(legendLeft) << "\" y=\"" << SvgText::coordinate(legendTop)
            << "\" width=\"" << SvgText::coordinate(legendWidth) << "\" height=\"" << SvgText::coordinate(legendHeight)
            << "\" fill=\"url(#scale)\" stroke=\"#999999\"/>\n";
        // When all means are equal, both ends carry the same number.
        text(svg, legendLeft + legendWidth + 6.0, legendTop + 10.0, fixed(highest));
        text(svg, legendLeft + legendWidth + 6.0, legendTop + legendHeight, fixed(lowest));
    } else {
        text(svg, gridLeft, firstGridTop + cellHeight, "no figures", " fill=\"#555555\"");
    }
    svg << "</svg>\n";
    out << svg.str();
}
