/*
 * Draws plots of made-up generations into a string and checks the SVG text itself. climbing()
 * supplies records that a test then alters, plot() renders them, and commandsOf() and heightsOf()
 * read one path back by its id, as pen commands or as y coordinates. Expected shapes are therefore
 * strings such as "MLML", and heights are compared with each other, so the tests need not know the
 * scale of the axes.
 */
#include "statistics/SvgPlot.hpp"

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

// Every series rises steadily from generation 10, and pursuit starts below zero at -0.1, so a plot
// needs a negative tick and an axis that does not begin at generation 0.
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
        // A minute each: the fitness per simulated minute is the fitness.
        r.simulatedSeconds = 60.0;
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
    // The quote that closes the id keeps "best-fitness" from matching "best-fitness-average". The
    // d attribute has to follow the id directly.
    const std::regex path("<path id=\"" + id + "\" d=\"([^\"]*)\"");
    std::smatch match;
    // A missing path gives "(none)", which differs from the empty string of a path that is there
    // but has no points.
    if (!std::regex_search(svg, match, path))
        return "(none)";
    std::string commands;
    for (const char c : match[1].str()) {
        if (c == 'M' || c == 'L')
            commands += c;
    }
    return commands;
}

/// The y coordinates of the points of the path with the id, in order.
std::vector<double> heightsOf(const std::string& svg, const std::string& id)
{
    const std::regex path("<path id=\"" + id + "\" d=\"([^\"]*)\"");
    std::smatch match;
    std::vector<double> heights;
    // A missing path gives no heights, so callers assert the size before they index.
    if (!std::regex_search(svg, match, path))
        return heights;
    const std::string d = match[1].str();
    const std::regex point("[ML](-?[0-9.]+) (-?[0-9.]+)");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), point); it != std::sregex_iterator(); ++it)
        heights.push_back(std::stod((*it)[2].str()));
    return heights;
}


} // namespace

TEST(SvgPlot, DrawsTheThreeSeriesWithAPointPerGenerationOnAxesWithLabels)
{
    const std::string svg = plot(climbing(30));
    EXPECT_TRUE(wellFormed(svg)) << svg;
    // One unbroken line through 30 points: a single M, then 29 L.
    const std::string thirtyPoints = "M" + std::string(29, 'L');
    EXPECT_EQ(commandsOf(svg, "best-fitness"), thirtyPoints);
    EXPECT_EQ(commandsOf(svg, "average-fitness"), thirtyPoints);
    EXPECT_EQ(commandsOf(svg, "pursuit-efficiency"), thirtyPoints);
    for (const char* label : {">generation<", ">fitness per minute<", ">pursuit efficiency<", ">best fitness<",
             ">average fitness<", ">seed 1<"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    // Ticks of the generations from 10 to 39, and of negative efficiencies.
    EXPECT_NE(svg.find(">10<"), std::string::npos);
    // The last generation is 39, so the axis runs on to the next round tick, as it does below -0.1
    // to -0.2.
    EXPECT_NE(svg.find(">40<"), std::string::npos);
    EXPECT_NE(svg.find(">-0.2<"), std::string::npos);
    EXPECT_NE(svg.find(">0<"), std::string::npos);
    EXPECT_FALSE(std::regex_search(svg, std::regex("[0-9]e-[0-9]"))) << "a tick printed with rounding dust";
}

TEST(SvgPlot, AGenerationWithoutAFigureLeavesAGap)
{
    std::vector<GenerationRecord> records = climbing(5);
    records[2].pursuitEfficiency = std::numeric_limits<double>::quiet_NaN();
    records[3].simulatedSeconds = 0.0;
    const std::string svg = plot(records);
    // Without generation index 2, the points 0 and 1 make one piece and 3 and 4 another.
    EXPECT_EQ(commandsOf(svg, "pursuit-efficiency"), "MLML");
    // Index 3 has no time to divide by: 0 to 2 are joined, and 4 stands alone as a bare M.
    EXPECT_EQ(commandsOf(svg, "best-fitness"), "MLLM") << "no fitness per minute without time";
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

TEST(SvgPlot, FitnessIsDrawnPerSimulatedMinuteSoShorterGenerationsDoNotFall)
{
    // The same best fitness gathered in half the time of the generation before is twice as high.
    std::vector<GenerationRecord> records = climbing(2);
    records[0].bestFitness = 10.0;
    records[1].bestFitness = 10.0;
    records[1].simulatedSeconds = 30.0;
    const std::string svg = plot(records);
    // 10 in 60 seconds is 10 a minute, 10 in 30 seconds is 20. In SVG, y grows downwards, so the
    // higher figure has the smaller y.
    const std::vector<double> heights = heightsOf(svg, "best-fitness");
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_LT(heights[1], heights[0]) << "higher on the page";
    EXPECT_NE(svg.find(">20<"), std::string::npos) << "an axis up to 20 a minute";
}

TEST(SvgPlot, HoldsEvenNoGenerationOrOne)
{
    for (const int count : {0, 1}) {
        const std::string svg = plot(climbing(count));
        EXPECT_TRUE(wellFormed(svg)) << svg;
        // With no generation the path is still written, with empty data; a single one gives a lone
        // M.
        EXPECT_EQ(commandsOf(svg, "best-fitness"), count ? "M" : "");
        // One generation has no spread and none has no range, so scaling by either could print nan
        // or inf as a coordinate.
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


TEST(SvgPlot, DrawsEachSeriesMovingAverageBoldOverItsFaintFigures)
{
    // A best fitness that jumps between 10 and 30: its mean over ten generations is 20 from the
    // tenth generation on, and 20 after every second one before.
    std::vector<GenerationRecord> records = climbing(30);
    for (std::size_t g = 0; g < records.size(); ++g)
        records[g].bestFitness = g % 2 == 0 ? 10.0 : 30.0;
    records[12].pursuitEfficiency = std::numeric_limits<double>::quiet_NaN();
    const std::string svg = plot(records);
    EXPECT_TRUE(wellFormed(svg));

    const std::vector<double> raw = heightsOf(svg, "best-fitness");
    const std::vector<double> mean = heightsOf(svg, "best-fitness-average");
    ASSERT_EQ(raw.size(), 30u);
    ASSERT_EQ(mean.size(), 30u);
    // The scale is linear, so the height of 20 lies halfway between the heights of 10 and 30,
    // wherever the axis ends.
    const double twenty = (raw[0] + raw[1]) / 2.0;
    EXPECT_NEAR(mean[0], raw[0], 0.051);
    for (std::size_t g = 1; g < 30; g += 2)
        EXPECT_NEAR(mean[g], twenty, 0.051) << g;
    // From here each span of ten holds five tens and five thirties, whichever comes first.
    for (std::size_t g = 9; g < 30; ++g)
        EXPECT_NEAR(mean[g], twenty, 0.051) << g;
    EXPECT_GT(mean[2], raw[1] + 1.0) << "a third of the way from 10 to 30 is below 20";

    // The averages of the other series, and no gap where the ten generations before have figures.
    EXPECT_EQ(commandsOf(svg, "average-fitness-average"), "M" + std::string(29, 'L'));
    // Index 12 is missing: 0 to 11 are 12 points, 13 to 29 are 17.
    EXPECT_EQ(commandsOf(svg, "pursuit-efficiency"), "M" + std::string(11, 'L') + "M" + std::string(16, 'L'));
    // At index 12 the mean still has the nine figures of 3 to 11, so its line does not break.
    EXPECT_EQ(commandsOf(svg, "pursuit-efficiency-average"), "M" + std::string(29, 'L'));
    EXPECT_NE(svg.find("<path id=\"best-fitness\" d=\"M"), std::string::npos);
    // [^>]* keeps the search inside the one tag, so the attribute found belongs to this path.
    EXPECT_TRUE(std::regex_search(svg, std::regex("id=\"best-fitness\"[^>]*stroke-opacity=\"0.35\"")));
    EXPECT_TRUE(std::regex_search(svg, std::regex("id=\"best-fitness-average\"[^>]*stroke-width=\"2.4\"")));
    EXPECT_NE(svg.find("bold: mean of the last 10 generations"), std::string::npos);
}
