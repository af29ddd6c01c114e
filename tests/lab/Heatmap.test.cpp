/*
 * Renders made-up sweep rows as an SVG heatmap and checks the text that comes out. Rows go through
 * the heatmap helper into a string. The tests then search it for labels or ask fillOf for the
 * colour of a cell found by its title, so a changed title format breaks the colour checks too.
 */
#include "lab/Heatmap.hpp"

#include "support/SvgTesting.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The fixed 10 seeds and standard error of 0.02 are where the expected "± 0.020 over 10 seeds" in
// a title comes from.
SweepRow rowOf(int hazards, double mutation, double elitism, double latePursuit,
    SmartBug::ReceptorCoding receptors = SmartBug::ReceptorCoding::design)
{
    SweepRow row;
    row.combination = {receptors, hazards, mutation, elitism};
    row.seeds = 10;
    row.generations = 200;
    row.pursuitLast.mean = latePursuit;
    row.pursuitLast.standardError = 0.02;
    return row;
}

std::string heatmap(const std::vector<SweepRow>& rows, const std::string& subtitle = "seeds 1-10")
{
    std::ostringstream out;
    Heatmap::write(out, rows, subtitle);
    return out.str();
}

/// The fill of the cell whose title begins with `title`.
std::string fillOf(const std::string& svg, const std::string& title)
{
    // The title goes into the pattern unescaped: its dots match any character, and brackets or a
    // plus sign would act as regex syntax. The rect must stand on the line right after the title.
    const std::regex cell("<g class=\"cell\"><title>" + title + "[^<]*</title>\\n<rect [^>]*fill=\"(#[0-9a-f]{6})\"");
    std::smatch match;
    return std::regex_search(svg, match, cell) ? match[1].str() : "(none)";
}

} // namespace

TEST(Heatmap, ACellPerCombinationColouredFromLowestToHighestOnOneScale)
{
    // The means run from -0.05 to 0.30, so halfway is (-0.05 + 0.30) / 2 = 0.125, the mean given
    // to the third row.
    const std::vector<SweepRow> rows = {rowOf(0, 0.001, 0.1, 0.30), rowOf(0, 0.001, 0.4, 0.10),
        rowOf(0, 0.05, 0.1, 0.125), rowOf(0, 0.05, 0.4, 0.25), rowOf(5, 0.001, 0.1, -0.05),
        rowOf(5, 0.001, 0.4, 0.0), rowOf(5, 0.05, 0.1, 0.15), rowOf(5, 0.05, 0.4, -0.0001)};
    const std::string svg = heatmap(rows);
    EXPECT_TRUE(wellFormed(svg)) << svg;
    std::size_t cells = 0;
    for (std::size_t at = svg.find("class=\"cell\""); at != std::string::npos; at = svg.find("class=\"cell\"", at + 1))
        ++cells;
    EXPECT_EQ(cells, rows.size());
    // The scale runs over both grids: the highest mean (no hazards) is darkest, the lowest (5
    // hazards) palest.
    EXPECT_EQ(fillOf(svg, "no hazards, mutation 0.001, elitism 0.1: 0.300 \u00b1 0.020 over 10 seeds"), "#00441b");
    EXPECT_EQ(fillOf(svg, "5 hazards, mutation 0.001, elitism 0.1: -0.050"), "#fff7bc");
    EXPECT_EQ(fillOf(svg, "no hazards, mutation 0.05, elitism 0.1: 0.125"), "#41ab5d") << "halfway is the middle stop";
    // A mean that rounds to zero from below shows as 0.000.
    EXPECT_NE(svg.find(">0.000<"), std::string::npos);
    // Three decimals alone would turn the last row's -0.0001 into -0.000.
    EXPECT_EQ(svg.find(">-0.000<"), std::string::npos);
    // The enclosing > and < demand an element's whole text, so 0.4 cannot be found inside a longer
    // number.
    for (const char* label : {">no hazards<", ">5 hazards<", ">mutation rate<", ">elitism rate<", ">0.001<", ">0.05<",
             ">0.4<", ">0.300<", ">-0.050<", ">seeds 1-10<"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
}

TEST(Heatmap, ACombinationWithoutARowOrAFigureIsGrey)
{
    // Two mutation rates by two elitism rates make four cells from three rows: 0.001 with 0.4 has
    // no row, and 0.05 with 0.1 has a row whose mean is NaN.
    std::vector<SweepRow> rows = {rowOf(0, 0.001, 0.1, 0.3), rowOf(0, 0.05, 0.4, 0.1),
        rowOf(0, 0.05, 0.1, std::numeric_limits<double>::quiet_NaN())};
    const std::string svg = heatmap(rows);
    EXPECT_TRUE(wellFormed(svg));
    EXPECT_EQ(fillOf(svg, "no hazards, mutation 0.001, elitism 0.4: no figure"), "#d9d9d9");
    EXPECT_EQ(fillOf(svg, "no hazards, mutation 0.05, elitism 0.1: no figure"), "#d9d9d9");
    EXPECT_EQ(svg.find("nan"), std::string::npos);

    // Without rows there is no lowest or highest mean, and no infinity may reach the text in their
    // place.
    const std::string empty = heatmap({});
    EXPECT_TRUE(wellFormed(empty));
    EXPECT_NE(empty.find(">no figures<"), std::string::npos);
    EXPECT_EQ(empty.find("inf"), std::string::npos);
}

TEST(Heatmap, GridsAreNamedByTheirCodingWhereOneIsLinear)
{
    const SmartBug::ReceptorCoding linear = SmartBug::ReceptorCoding::linear;
    const std::string svg = heatmap({rowOf(0, 0.05, 0.2, 0.1), rowOf(5, 0.05, 0.2, -0.1),
        rowOf(0, 0.05, 0.2, 0.3, linear), rowOf(5, 0.05, 0.2, 0.2, linear)});
    EXPECT_TRUE(wellFormed(svg));
    for (const char* title : {">design receptors, no hazards<", ">design receptors, 5 hazards<",
             ">linear receptors, no hazards<", ">linear receptors, 5 hazards<"})
        EXPECT_NE(svg.find(title), std::string::npos) << title;
    // 0.3 is the highest of the four means, so darkest here means that both codings share one
    // scale.
    EXPECT_EQ(fillOf(svg, "linear receptors, no hazards, mutation 0.05, elitism 0.2: 0.300"), "#00441b");

    EXPECT_EQ(heatmap({rowOf(0, 0.05, 0.2, 0.1)}).find("receptors"), std::string::npos)
        << "the design's coding alone goes without saying";
}

TEST(Heatmap, EscapesTheSubtitle)
{
    const std::string svg = heatmap({rowOf(0, 0.05, 0.2, 0.1)}, "a <b> & \"c\"");
    EXPECT_TRUE(wellFormed(svg));
    EXPECT_NE(svg.find("a &lt;b&gt; &amp; &quot;c&quot;"), std::string::npos);
}
