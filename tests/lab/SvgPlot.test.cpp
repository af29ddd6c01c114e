/*
 * Draws charts from made-up generation records and inspects the SVG text, with no rendering.
 * `climbing` makes the records, `plot` writes them to a string, and `commandsOf` reduces one
 * series' path to its letters, so a test can count points and gaps without knowing any
 * coordinates.
 */
#include "lab/SvgPlot.hpp"

#include "support/SvgTesting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Generations start at 10, so an axis that wrongly began at 0 can be told apart, and the
// efficiency starts below zero: 30 records run from -0.1 to 1.35.
std::vector<GenerationRecord> climbing(int count)
{
    std::vector<GenerationRecord> records;
    for (int g = 0; g < count; ++g) {
        GenerationRecord r;
        r.generation = 10 + g;
        r.population = 20;
        r.bestFitness = 5.0 + g;
        r.averageFitness = 2.0 + 0.5 * g;
        r.pursuitEfficiency = -0.1 + 0.05 * g;
        r.hazardExposure = 0.0;
        records.push_back(r);
    }
    return records;
}

std::string plot(const std::vector<GenerationRecord>& records, const std::string& subtitle = "seed 1")
{
    std::ostringstream out;
    SvgPlot::write(out, records, subtitle);
    return out.str();
}

/// The drawing commands of the path with the id: "M" starts a piece, "L" continues it.
std::string commandsOf(const std::string& svg, const std::string& id)
{
    const std::regex path("<path id=\"" + id + "\" d=\"([^\"]*)\"");
    std::smatch match;
    // A missing path gives "(none)", which keeps it distinct from a path that is there but has no
    // points, whose result is "".
    if (!std::regex_search(svg, match, path))
        return "(none)";
    std::string commands;
    for (const char c : match[1].str()) {
        if (c == 'M' || c == 'L')
            commands += c;
    }
    return commands;
}

} // namespace

TEST(SvgPlot, DrawsTheThreeSeriesWithAPointPerGenerationOnAxesWithLabels)
{
    const std::string svg = plot(climbing(30));
    EXPECT_TRUE(wellFormed(svg)) << svg;
    // One move and 29 lines make 30 points in a single unbroken piece.
    const std::string thirtyPoints = "M" + std::string(29, 'L');
    EXPECT_EQ(commandsOf(svg, "best-fitness"), thirtyPoints);
    EXPECT_EQ(commandsOf(svg, "average-fitness"), thirtyPoints);
    EXPECT_EQ(commandsOf(svg, "pursuit-efficiency"), thirtyPoints);
    for (const char* label : {">generation<", ">fitness<", ">pursuit efficiency<", ">best fitness<",
             ">average fitness<", ">seed 1<"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    // Ticks of the generations from 10 to 39, and of negative efficiencies.
    EXPECT_NE(svg.find(">10<"), std::string::npos);
    EXPECT_NE(svg.find(">40<"), std::string::npos);
    EXPECT_NE(svg.find(">-0.2<"), std::string::npos);
    EXPECT_NE(svg.find(">0<"), std::string::npos);
    // Catches a tick meant as 0 that comes out as something like 2.7e-17 after repeated adding.
    EXPECT_FALSE(std::regex_search(svg, std::regex("[0-9]e-[0-9]"))) << "a tick printed with rounding dust";
}

TEST(SvgPlot, AGenerationWithoutAFigureLeavesAGap)
{
    std::vector<GenerationRecord> records = climbing(5);
    // Points 0 and 1 form one piece and points 3 and 4 another, hence "MLML"; the fitness of the
    // same record is still drawn.
    records[2].pursuitEfficiency = std::numeric_limits<double>::quiet_NaN();
    const std::string svg = plot(records);
    EXPECT_EQ(commandsOf(svg, "pursuit-efficiency"), "MLML");
    EXPECT_EQ(commandsOf(svg, "best-fitness"), "MLLLL");
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

TEST(SvgPlot, HoldsEvenNoGenerationOrOne)
{
    for (const int count : {0, 1}) {
        const std::string svg = plot(climbing(count));
        EXPECT_TRUE(wellFormed(svg)) << svg;
        // With no record the path must still exist, with empty data. A single record leaves an
        // axis without any extent, where scaling could divide by zero.
        EXPECT_EQ(commandsOf(svg, "best-fitness"), count ? "M" : "");
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
    }
}

TEST(SvgPlot, EscapesTheSubtitle)
{
    const std::string svg = plot(climbing(3), "a <b> & \"c\"");
    EXPECT_TRUE(wellFormed(svg));
    EXPECT_NE(svg.find("a &lt;b&gt; &amp; &quot;c&quot;"), std::string::npos);
}
