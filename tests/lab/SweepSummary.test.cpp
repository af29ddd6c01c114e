/*
 * Checks the figures that a summary row draws from the runs of one combination, and the text form
 * of those rows in both directions. `run` builds the records of one seed from small functions,
 * `summarise` condenses one such list per seed, and `written` shows the row as text. Reading is
 * tested on rows written here, on the older form without seeds, and on damaged files, which must
 * be refused with the number of the line at fault.
 */
#include "lab/SweepSummary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A missing figure is NaN in the records and an empty field in the text.
constexpr double noFigure = std::numeric_limits<double>::quiet_NaN();
constexpr SmartBug::ReceptorCoding design = SmartBug::ReceptorCoding::design;

// Pursuit and best fitness come from a function of the generation, while exposure stays constant.
// The parameters are plain function pointers, so the lambdas passed in cannot capture.
std::vector<GenerationRecord> run(int generations, double (*pursuit)(int), double exposure, double (*best)(int))
{
    std::vector<GenerationRecord> records;
    for (int g = 0; g < generations; ++g) {
        GenerationRecord r;
        r.generation = g;
        r.pursuitEfficiency = pursuit(g);
        r.hazardExposure = exposure;
        r.bestFitness = best(g);
        records.push_back(r);
    }
    return records;
}

std::string written(const SweepRow& row)
{
    std::ostringstream out;
    SweepSummary::writeRow(out, row);
    return out.str();
}

} // namespace

TEST(SweepSummary, AveragesEachSeedsFirstAndLastTenGenerationsThenTheSeeds)
{
    // Seed 11 climbs by 0.01 a generation; seed 12 holds 0.1 but has a generation without a
    // figure; seed 13 never moved. Seeds 12 and 13 reach the best fitness, 12 first.
    const auto climbing = run(25, [](int g) { return 0.01 * g; }, 0.5, [](int g) { return 10.0 + g; });
    auto steady = run(25, [](int) { return 0.1; }, 0.25, [](int g) { return g == 5 ? 40.0 : 1.0; });
    // The gap is left out of the average: nine values of 0.1 still give 0.1, whereas counting it
    // as zero would give 0.09.
    steady[3].pursuitEfficiency = noFigure;
    const auto idle = run(25, [](int) { return noFigure; }, noFigure, [](int g) { return g == 20 ? 40.0 : 0.0; });

    const SweepPlan::Combination combination{SmartBug::ReceptorCoding::linear, 5, 0.02, 0.4};
    // The lists are passed by address, one for each seed and in the order of the seeds, so they
    // have to outlive this call.
    const SweepRow row = SweepSummary::summarise(combination, {11, 12, 13}, 25, {&climbing, &steady, &idle});
    EXPECT_EQ(row.combination.receptors, SmartBug::ReceptorCoding::linear);
    EXPECT_EQ(row.combination.hazards, 5);
    // Seed 13 still counts as a seed of the row, although it adds nothing to the means below.
    EXPECT_EQ(row.seeds, 3u);
    EXPECT_EQ(row.seedList, (std::vector<std::uint32_t>{11, 12, 13}));
    EXPECT_EQ(row.generations, 25);
    // (0.045 + 0.1) / 2, and the standard error of two values is half their distance.
    EXPECT_NEAR(row.pursuitFirst.mean, 0.0725, 1e-12);
    EXPECT_NEAR(row.pursuitFirst.standardError, 0.0275, 1e-12);
    // The last ten generations are 15 to 24, where the climbing seed averages 0.195.
    EXPECT_NEAR(row.pursuitLast.mean, (0.195 + 0.1) / 2.0, 1e-12);
    EXPECT_NEAR(row.pursuitLast.standardError, 0.0475, 1e-12);
    // Seeds 11 and 12 give 0.5 and 0.25; the idle seed has no exposure and drops out of the mean
    // and its error.
    EXPECT_DOUBLE_EQ(row.exposureFirst.mean, 0.375);
    EXPECT_DOUBLE_EQ(row.exposureLast.standardError, 0.125);
    EXPECT_EQ(row.bestFitness, 40.0);
    EXPECT_EQ(row.bestSeed, 12u);
}

TEST(SweepSummary, AShortRunIsItsOwnFirstAndLastWindowAndOneSeedHasNoError)
{
    const auto shortRun = run(4, [](int g) { return 0.1 * g; }, 0.0, [](int g) { return 1.0 + g; });
    const SweepRow row = SweepSummary::summarise({design, 0, 0.05, 0.2}, {3}, 4, {&shortRun});
    // The values 0, 0.1, 0.2 and 0.3 average 0.15. Both windows take all four generations, as
    // there are fewer than ten.
    EXPECT_NEAR(row.pursuitFirst.mean, 0.15, 1e-12);
    EXPECT_NEAR(row.pursuitLast.mean, 0.15, 1e-12);
    // The spread between seeds cannot be estimated from one value, so it is missing and not zero.
    EXPECT_TRUE(std::isnan(row.pursuitFirst.standardError));
    EXPECT_EQ(row.exposureLast.mean, 0.0);
    EXPECT_EQ(row.bestFitness, 4.0);
    EXPECT_EQ(row.bestSeed, 3u);
    // No figure is an empty field; the seed list comes last.
    EXPECT_EQ(written(row), "design,0,0.05,0.2,1,4,0.15,,0.15,,0,,0,,4,3,3\n");

    // Without any records the eight averages and errors, the best fitness and its seed are all
    // empty, yet the row still states its one seed and lists it.
    const SweepRow none = SweepSummary::summarise({design, 0, 0.05, 0.2}, {3}, 0, {});
    EXPECT_EQ(written(none), "design,0,0.05,0.2,1,0,,,,,,,,,,,3\n");
}

TEST(SweepSummary, ARowReadBackWritesTheSameBytes)
{
    // Long fractions put the number format to the test: what is written once must read back and be
    // written again as the same text, even if printing has rounded it.
    const auto a = run(30, [](int g) { return std::sin(g) / 3.0; }, 0.0712345678912, [](int g) { return g / 7.0; });
    const auto b = run(30, [](int g) { return std::cos(g) / 3.0; }, 0.0198765432198, [](int g) { return g / 9.0; });
    std::ostringstream out;
    SweepSummary::writeHeader(out);
    SweepSummary::writeRow(out, SweepSummary::summarise({SmartBug::ReceptorCoding::linear, 5, 0.001, 0.1}, {1, 2}, 30, {&a, &b}));
    SweepSummary::writeRow(out, SweepSummary::summarise({design, 0, 0.123456789, 0.4}, {1}, 30, {&a}));
    // Seeds in the order given, with ranges and gaps.
    SweepSummary::writeRow(out, SweepSummary::summarise({design, 5, 0.02, 0.8}, {3, 4, 5, 9, 1, 2}, 30, {&a, &b, &a, &b, &a, &b}));

    std::istringstream in(out.str());
    const Result<SweepSummary::Read> read = SweepSummary::read(in);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read.value().rows.size(), 3u);
    EXPECT_EQ(read.value().lines, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(read.value().rows[2].seedList, (std::vector<std::uint32_t>{3, 4, 5, 9, 1, 2}));
    // Three seeds in succession shrink to a range, a pair such as 1 2 stays as it is, and the
    // given order is kept rather than sorted.
    EXPECT_NE(out.str().find(",3-5 9 1 2\n"), std::string::npos) << out.str();
    std::ostringstream again;
    SweepSummary::writeHeader(again);
    for (const SweepRow& row : read.value().rows)
        SweepSummary::writeRow(again, row);
    EXPECT_EQ(again.str(), out.str());
    // The key must keep all nine digits; cut to six, the mutation would read 0.123457 and no
    // longer match its combination.
    EXPECT_EQ(SweepSummary::keyOf(read.value().rows[1].combination), "design,0,0.123456789,0.4");
}

// A summary written before summaries named their seeds still reads; its rows do not say which
// seeds they ran.
TEST(SweepSummary, ASummaryWithoutTheSeedListReadsWithoutSeeds)
{
    // These rows have 16 fields, one fewer than today's, and the header decides which number is
    // expected.
    const std::string older = std::string(SweepSummary::headerWithoutSeeds) + "\n"
        + "design,0,0.05,0.2,2,10,0.1,0.01,0.2,0.02,0,0,0,0,30,1\n";
    std::istringstream in(older);
    const Result<SweepSummary::Read> read = SweepSummary::read(in);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read.value().rows.size(), 1u);
    EXPECT_EQ(read.value().rows[0].seeds, 2u);
    EXPECT_TRUE(read.value().rows[0].seedList.empty());
    EXPECT_EQ(read.value().rows[0].bestSeed, 1u);
}

// One unreadable summary and what the error has to say. The text is a `std::string` because many
// cases build theirs with `summaryWith`.
struct BadSummary {
    const char* name;
    std::string text;
    /// A piece of the one-line error.
    const char* says;
};

// Makes googletest print a failing case by its name instead of its bytes.
void PrintTo(const BadSummary& c, std::ostream* os)
{
    *os << c.name;
}

class SweepSummaryRefused : public testing::TestWithParam<BadSummary> {};

TEST_P(SweepSummaryRefused, WithTheLineAndTheReason)
{
    std::istringstream in(GetParam().text);
    const Result<SweepSummary::Read> read = SweepSummary::read(in);
    // Stops here if the text was accepted, since the next line asks for an error that would not
    // exist.
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find(GetParam().says), std::string::npos) << read.error();
}

namespace {
std::string summaryWith(const std::string& row)
{
    std::ostringstream out;
    SweepSummary::writeHeader(out);
    return out.str() + "design,0,0.05,0.2,2,10,0.1,0.01,0.2,0.02,0,0,0,0,30,1,1-2\n" + row;
}
} // namespace

// Apart from the first two, every case damages one field of an otherwise good row. 4294967296 is
// one more than a 32-bit seed can hold. The list 1-3 names three seeds where the row counts two,
// while 4 4 has the right length but repeats a seed. "inf" would parse as a number and is still
// refused, and "Design" shows that capitals matter.
INSTANTIATE_TEST_SUITE_P(SweepSummary, SweepSummaryRefused,
    testing::Values(BadSummary{"Empty", "", "line 1: no header"},
        BadSummary{"PerGenerationCsv", "generation,population,best_fitness\n0,20,3\n", "line 1: not the header"},
        BadSummary{"FieldMissing", summaryWith("design,0,0.05,0.4,2,10,0.1,0.01,0.2,0.02,0,0,0,0,30,1\n"), "line 3: 16 fields, not 17"},
        BadSummary{"FigureNotANumber", summaryWith("design,0,0.05,0.4,2,10,0.1,x,0.2,0.02,0,0,0,0,30,1,1-2\n"), "line 3: a figure"},
        BadSummary{"InfiniteFigure", summaryWith("linear,0,0.05,0.4,2,10,inf,0,0.2,0.02,0,0,0,0,30,1,1-2\n"), "line 3"},
        BadSummary{"CombinationMissing", summaryWith("design,,0.05,0.4,2,10,0.1,0,0.2,0.02,0,0,0,0,30,1,1-2\n"), "line 3: the combination"},
        BadSummary{"UnknownCoding", summaryWith("Design,0,0.05,0.4,2,10,0.1,0,0.2,0.02,0,0,0,0,30,1,1-2\n"),
            "line 3: the receptors are neither design nor linear"},
        BadSummary{"SeedTooLarge", summaryWith("design,0,0.05,0.4,2,10,0.1,0,0.2,0.02,0,0,0,0,30,4294967296,1-2\n"),
            "line 3: the best seed"},
        BadSummary{"SeedListOfOtherLength", summaryWith("design,0,0.05,0.4,2,10,0.1,0,0.2,0.02,0,0,0,0,30,1,1-3\n"),
            "line 3: the seed list does not list the row's seeds"},
        BadSummary{"SeedListNotSeeds", summaryWith("design,0,0.05,0.4,2,10,0.1,0,0.2,0.02,0,0,0,0,30,1,1 x\n"),
            "line 3: the seed list"},
        BadSummary{"SeedListEmpty", summaryWith("design,0,0.05,0.4,2,10,0.1,0,0.2,0.02,0,0,0,0,30,1,\n"), "line 3: the seed list"},
        BadSummary{"SeedTwiceInTheList", summaryWith("design,0,0.05,0.4,2,10,0.1,0,0.2,0.02,0,0,0,0,30,1,4 4\n"),
            "line 3: the seed list"}),
    [](const testing::TestParamInfo<BadSummary>& info) { return info.param.name; });
