#include "lab/Frontier.hpp"

#include "lab/LabRun.hpp"
#include "statistics/CsvWriter.hpp"
#include "support/AppTesting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

FrontierPoint policyPoint(double sense, double margin, double exposure, double pursuit)
{
    FrontierPoint point;
    point.label = "sense " + std::to_string(sense) + " margin " + std::to_string(margin);
    point.sense = sense;
    point.margin = margin;
    point.exposure.mean = exposure;
    point.pursuit.mean = pursuit;
    return point;
}

FrontierPoint evolvedPoint(const char* label, double exposure, double pursuit)
{
    FrontierPoint point;
    point.label = label;
    point.exposure.mean = exposure;
    point.pursuit.mean = pursuit;
    return point;
}

} // namespace

// The frontier is the policy points that no other matches or beats on both figures; between two
// of them the frontier's pursuit lies on the line joining them, beyond the last it stays, and
// below the lowest exposure it has none.
TEST(FrontierMark, KeepsTheUnbeatenPolicyPointsAndReadsTheLineBetweenThem)
{
    std::vector<FrontierPoint> points{policyPoint(100, 0, 0.06, 0.80), policyPoint(100, 50, 0.03, 0.70),
        policyPoint(100, 100, 0.035, 0.60), policyPoint(200, 200, 0.01, 0.50), evolvedPoint("between", 0.045, 0.40),
        evolvedPoint("below", 0.005, 0.30), evolvedPoint("beyond", 0.09, 0.45), evolvedPoint("above", 0.03, 0.95)};
    Frontier::mark(points);

    const std::vector<bool> onFrontier{true, true, false, true, false, false, false, false};
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].onFrontier, onFrontier[i]) << points[i].label;
    EXPECT_DOUBLE_EQ(points[0].frontierPursuit, 0.80);
    EXPECT_DOUBLE_EQ(points[2].frontierPursuit, 0.70 + (0.005 / 0.03) * 0.10);
    EXPECT_DOUBLE_EQ(points[4].frontierPursuit, 0.75);
    EXPECT_TRUE(std::isnan(points[5].frontierPursuit)) << "no policy reaches so low an exposure";
    EXPECT_DOUBLE_EQ(points[6].frontierPursuit, 0.80);
    EXPECT_DOUBLE_EQ(points[7].frontierPursuit, 0.70) << "an evolved point never moves the frontier";
}

namespace {

// Per-generation statistics as the lab writes them: pursuit `pursuit(g)`, exposure `exposure(g)`.
template <typename Pursuit, typename Exposure>
void writeRun(const std::string& path, int generations, Pursuit pursuit, Exposure exposure)
{
    std::ofstream out(path, std::ios::binary);
    CsvWriter::writeHeader(out);
    for (int g = 0; g < generations; ++g) {
        GenerationRecord record;
        record.generation = g;
        record.population = 20;
        record.pursuitEfficiency = pursuit(g);
        record.hazardExposure = exposure(g);
        CsvWriter::writeRow(out, record);
    }
}

} // namespace

// An evolved setting's point: each run's mean over its last 50 generations (all of a shorter
// run), generations without a figure left out, then the mean over the runs.
TEST(FrontierEvolvedPoint, IsTheMeanOfEachRunsLateMeans)
{
    TempFolder folder;
    const std::string runs = folder.dir() + "s200";
    std::filesystem::create_directory(runs);
    writeRun(runs + "/seed-1.csv", 60, [](int g) { return g / 100.0; }, [](int g) { return g < 10 ? 0.5 : 0.02; });
    // Generation 29 has nobody moving: no figures.
    writeRun(runs + "/seed-2.csv", 30, [](int g) { return g == 29 ? std::nan("") : 0.2; },
        [](int g) { return g == 29 ? std::nan("") : 0.04; });
    std::ofstream(runs + "/pop.txt") << "not statistics";

    const Result<FrontierPoint> point = Frontier::evolvedPoint(runs);
    ASSERT_TRUE(point) << point.error();
    EXPECT_EQ(point.value().label, "s200");
    EXPECT_EQ(point.value().runs, 2u);
    // Seed 1: generations 10-59, pursuit 0.10..0.59, mean 0.345; seed 2: 0.2.
    EXPECT_NEAR(point.value().pursuit.mean, (0.345 + 0.2) / 2, 1e-12);
    EXPECT_NEAR(point.value().exposure.mean, 0.03, 1e-12);
    EXPECT_NEAR(point.value().exposure.standardError, 0.01, 1e-12);
    EXPECT_TRUE(std::isnan(point.value().sense));
}

TEST(FrontierEvolvedPoint, RefusesAFolderWithoutStatisticsInOneLine)
{
    TempFolder folder;
    const Result<FrontierPoint> empty = Frontier::evolvedPoint(folder.dir());
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.error().find("holds no .csv files"), std::string::npos) << empty.error();

    std::ofstream(folder.dir() + "summary.csv") << "receptors,hazards\n";
    const Result<FrontierPoint> other = Frontier::evolvedPoint(folder.dir());
    ASSERT_FALSE(other);
    EXPECT_NE(other.error().find("holds no statistics of the lab"), std::string::npos) << other.error();
    EXPECT_EQ(other.error().find('\n'), std::string::npos);
}

namespace {

// A small seeded frontier: two margins at the program's sensing range (150 is beyond it and is
// not run), two seeds, three generations with five hazards.
LabOptions smallFrontier(const TempFolder& folder, int jobs)
{
    const Result<LabOptions> parsed = LabOptions::parse({"--frontier", folder.dir() + "f.svg", "--csv",
        folder.dir() + "f.csv", "--avoid-margin", "0,100,150", "--seeds", "1,2", "--generations", "3", "--hazards", "5",
        "--jobs", std::to_string(jobs)});
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed.value();
}

struct FrontierFiles {
    std::string csv;
    std::string svg;
    std::vector<FrontierPoint> points;
};

FrontierFiles runFrontier(int jobs)
{
    TempFolder folder;
    Frontier frontier(smallFrontier(folder, jobs));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(frontier.run(out, err, false), LabRun::done) << err.str();
    EXPECT_EQ(out.str(), "") << "the points go to the --csv file";
    return {TempFolder::contentsOf(folder.path / "f.csv"), TempFolder::contentsOf(folder.path / "f.svg"), frontier.points()};
}

} // namespace

TEST(FrontierRun, IsTheSameToTheByteForAnyNumberOfJobs)
{
    const FrontierFiles one = runFrontier(1);
    const FrontierFiles again = runFrontier(1);
    const FrontierFiles two = runFrontier(2);
    EXPECT_EQ(again.csv, one.csv);
    EXPECT_EQ(again.svg, one.svg);
    EXPECT_EQ(two.csv, one.csv);
    EXPECT_EQ(two.svg, one.svg);

    ASSERT_EQ(one.points.size(), 2u) << "a margin beyond the sensing range is not run";
    EXPECT_EQ(one.csv.substr(0, one.csv.find('\n')), Frontier::header);
    EXPECT_EQ(std::count(one.csv.begin(), one.csv.end(), '\n'), 3);
    EXPECT_NE(one.svg.find("id=\"frontier\""), std::string::npos);
    EXPECT_NE(one.svg.find("sensing 100 px"), std::string::npos);
}

// With no margin the avoid policy is pursuit: the frontier's first point is the mean of the
// pursue policy's own runs on the same seeds.
TEST(FrontierRun, ItsZeroMarginIsThePursuePolicy)
{
    const FrontierFiles frontier = runFrontier(2);
    ASSERT_FALSE(frontier.points.empty());
    double pursuit = 0.0;
    double exposure = 0.0;
    for (const std::uint32_t seed : {1u, 2u}) {
        const Result<LabOptions> options =
            LabOptions::parse({"--policy", "pursue", "--seed", std::to_string(seed), "--generations", "3", "--hazards", "5"});
        ASSERT_TRUE(options) << options.error();
        LabRun run(options.value());
        run.checkpoints = false;
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(run.run(out, err, false), LabRun::done) << err.str();
        double runPursuit = 0.0;
        double runExposure = 0.0;
        for (const GenerationRecord& record : run.records()) {
            runPursuit += record.pursuitEfficiency;
            runExposure += record.hazardExposure;
        }
        pursuit += runPursuit / 3.0 / 2.0;
        exposure += runExposure / 3.0 / 2.0;
    }
    EXPECT_EQ(frontier.points[0].margin, 0.0);
    EXPECT_NEAR(frontier.points[0].pursuit.mean, pursuit, 1e-12);
    EXPECT_NEAR(frontier.points[0].exposure.mean, exposure, 1e-12);
    // Far above what random genes reach (about 0.0 to 0.1 in their first generations).
    EXPECT_GT(frontier.points[0].pursuit.mean, 0.5);
}
