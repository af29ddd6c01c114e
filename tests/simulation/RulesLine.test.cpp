/*
 * Checks the one line of text that carries a set of rules with a file, in both directions:
 * RulesLine::of writes it, and RulesLine::read lays it over a base that the caller gives. Some
 * tests go round from options to rules to line and back, some pin the exact text, and others feed
 * in lines that must be refused or taken as the design's. A rate that the line does not name stays
 * the caller's, while fast maths and search rules that it does not name go back to their defaults.
 */
#include "simulation/RulesLine.hpp"

#include "lab/LabOptions.hpp"
#include "simulation/Presets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Reads a line over a base that differs from the defaults in its mutation rate alone, so whatever
// else comes back is from the line or a default. EXPECT is used because ASSERT needs a function
// that returns nothing.
Rules readBack(const std::string& line)
{
    Rules base;
    base.mutationRate = 0.3;
    const Result<Rules> read = RulesLine::read(line, base);
    EXPECT_TRUE(read) << read.error();
    // A line that names no rate leaves the caller's.
    if (line.find("--mutation") == std::string::npos) {
        EXPECT_EQ(read.value().mutationRate, 0.3) << "the rates are the caller's";
    }
    return read.value();
}

// The two rates are not compared: readBack's base puts 0.3 in place of a mutation rate that the
// line does not name, so they may rightly differ. A rule kept outside these four members must be
// added here, or its loss goes unnoticed.
bool sameMeaning(const Rules& a, const Rules& b)
{
    return a.receptorCoding == b.receptorCoding && a.hazards == b.hazards && a.fastMath == b.fastMath
        && a.search == b.search;
}

class RulesLineOfEveryOption : public testing::TestWithParam<std::vector<std::string>> {};

// Every rule that the lab's options set survives a file's rules line, so that the file goes on
// under exactly its rules; a rule added to the options but not to the line fails here.
TEST_P(RulesLineOfEveryOption, ReadsBackAsTheRulesTheOptionsSet)
{
    const Result<LabOptions> options = LabOptions::parse(GetParam());
    ASSERT_TRUE(options) << options.error();
    const Rules rules = options.value().rules();
    const std::string line = RulesLine::of(rules);
    // An empty line would mean that the options changed nothing the line records, and the
    // comparison below would prove little.
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(sameMeaning(readBack(line), rules)) << line;
}

// Each list is a command line as LabOptions::parse takes it, with single options and combinations.
// The 0 of --hazard-away must be written like another value, and 0.1 and 123.456 have no exact
// binary form, so the text needs enough digits for the values to compare equal again.
INSTANTIATE_TEST_SUITE_P(RulesLine, RulesLineOfEveryOption,
    testing::Values(std::vector<std::string>{"--receptors", "linear"},
        std::vector<std::string>{"--hazard-sense", "200"}, std::vector<std::string>{"--hazard-closeness"},
        std::vector<std::string>{"--hazard-before-food"}, std::vector<std::string>{"--fitness-floor", "end"},
        std::vector<std::string>{"--hazard-place", "0.25"}, std::vector<std::string>{"--hazard-penalty-reach", "150"},
        std::vector<std::string>{"--hazard-time", "3"}, std::vector<std::string>{"--hazard-approach", "0.1"},
        std::vector<std::string>{"--hazard-away", "0"}, std::vector<std::string>{"--hazard-away-range", "300"},
        std::vector<std::string>{"--fast-math"}, std::vector<std::string>{"--fast-math", "--preset", "best"},
        std::vector<std::string>{"--fast-math", "--hazard-closeness", "--hazard-sense", "150"},
        std::vector<std::string>{"--receptors", "linear", "--hazard-sense", "0.1", "--hazard-closeness",
            "--fitness-floor", "end", "--hazard-away-range", "123.456"},
        std::vector<std::string>{"--mutation-sigma", "0.3"}, std::vector<std::string>{"--tournament", "3"},
        std::vector<std::string>{"--placements", "4"},
        std::vector<std::string>{"--preset", "best", "--mutation-sigma", "0.25", "--tournament", "2", "--placements",
            "3", "--hazard-sense", "200", "--fitness-floor", "end"}));

TEST(RulesLine, TheDesignsRulesHaveNoLineAtAnyRates)
{
    Rules rules;
    rules.mutationRate = 0.005;
    rules.elitismRate = 0.8;
    EXPECT_EQ(RulesLine::of(rules), "");
}

TEST(RulesLine, LinearAloneIsTheLineTheLabHasAlwaysWritten)
{
    Rules linear;
    linear.receptorCoding = LadybugBrain::ReceptorCoding::linear;
    EXPECT_EQ(RulesLine::of(linear), "Receptor coding: linear (vivarium-lab --receptors linear)");
    EXPECT_EQ(readBack("Receptor coding: linear (vivarium-lab --receptors linear)").receptorCoding,
        LadybugBrain::ReceptorCoding::linear);
    // A carriage return left over from a file with Windows line ends must not stop the note from
    // being recognised.
    EXPECT_EQ(readBack("Receptor coding: linear (vivarium-lab --receptors linear)\r").receptorCoding,
        LadybugBrain::ReceptorCoding::linear);
}

TEST(RulesLine, TheRatesGoWithTheRulesThatChangeWhatTheGenesMean)
{
    // The best preset's population carries its rates, so that it goes on bred as it was.
    const Rules best = Presets::named("best")->rules;
    EXPECT_EQ(RulesLine::of(best),
        "Rules: --receptors linear --hazard-sense 200 --placements 3 --mutation 0.005 --elitism 0.8");
    const Rules read = readBack(RulesLine::of(best));
    EXPECT_EQ(read.receptorCoding, LadybugBrain::ReceptorCoding::linear);
    EXPECT_EQ(read.mutationRate, 0.005);
    EXPECT_EQ(read.elitismRate, 0.8);
    // The design's coding and hazard rules make the design's file, whatever the rates the keys set.
    Rules keyed;
    keyed.mutationRate = 0.013;
    keyed.elitismRate = 0.31;
    EXPECT_EQ(RulesLine::of(keyed), "");
}

class RulesLineRefusedRate : public testing::TestWithParam<const char*> {};

TEST_P(RulesLineRefusedRate, IsSaidInOneLine)
{
    // The rate follows an option that reads well, so the refusal comes from the rate, which the
    // error must quote.
    const Result<Rules> read = RulesLine::read(std::string("Rules: --receptors linear ") + GetParam(), Rules());
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find(GetParam()), std::string::npos) << read.error();
}

// A mutation rate is tried above 1 and below 0, and an elitism at exactly 1. nan needs its own
// case because it compares false with both bounds, so a plain check for too small or too large
// lets it through.
INSTANTIATE_TEST_SUITE_P(Rates, RulesLineRefusedRate,
                         testing::Values("--mutation 1.5", "--mutation -0.1", "--elitism 1", "--elitism x",
                                         "--mutation nan"));

TEST(RulesLine, AnyOtherFirstLineIsTheDesigns)
{
    for (const std::string line : {"", "Generations:", "a note of my own", "Receptor coding: linear"}) {
        const Rules read = readBack(line);
        EXPECT_EQ(read.receptorCoding, LadybugBrain::ReceptorCoding::design) << line;
        EXPECT_TRUE(read.hazards.isDefault()) << line;
    }
}

// The fast maths alone make a rules line of their own, and a file without one goes on under the
// program's maths whatever the caller ran before.
TEST(RulesLine, TheFastMathsAloneHaveALineAndAnyOtherFileTheProgramsMaths)
{
    Rules fast;
    fast.fastMath = true;
    EXPECT_EQ(RulesLine::of(fast), "Rules: --fast-math");
    fast.receptorCoding = LadybugBrain::ReceptorCoding::linear;
    EXPECT_EQ(RulesLine::of(fast), "Rules: --receptors linear --fast-math");
    EXPECT_TRUE(readBack("Rules: --fast-math").fastMath);

    // The caller runs the fast maths, so a read that merely kept the base for options the line
    // does not name would fail here.
    Rules caller;
    caller.fastMath = true;
    for (const std::string& line :
        {std::string(), std::string("Generations:"), std::string(RulesLine::linearNote), std::string("Rules: --hazard-closeness")}) {
        const Result<Rules> read = RulesLine::read(line, caller);
        ASSERT_TRUE(read) << read.error();
        EXPECT_FALSE(read.value().fastMath) << line;
    }
}

TEST(RulesLine, ARulesLineThatDoesNotReadIsRefused)
{
    // Covers unknown options and values, a missing value, a value given to a flag, and a good
    // option followed by a bad one, which must refuse the whole line.
    for (const std::string line : {"Rules: --receptors round", "Rules: --hazard-sense", "Rules: --hazard-sense far",
             "Rules: --hazard-sense -5", "Rules: --colour red", "Rules: --fitness-floor never",
             "Rules: --fast-math yes", "Rules: --fast-math --hazard-sense far", "Rules: --fastmath"}) {
        const Result<Rules> read = RulesLine::read(line, Rules{});
        ASSERT_FALSE(read) << line;
        EXPECT_NE(read.error().find(line), std::string::npos) << read.error();
    }
}
}

// A population bred by another search carries it, so that it goes on only under that search;
// reading its line brings back the program's search for whatever the line does not name.
TEST(RulesLine, TheSearchRulesHaveALineOfTheirOwnAndReadBackAlone)
{
    Rules rules;
    rules.search.tournamentSize = 3;
    EXPECT_EQ(RulesLine::of(rules), "Rules: --tournament 3");
    rules.search.mutationSigma = 0.25;
    rules.search.placements = 2;
    rules.receptorCoding = LadybugBrain::ReceptorCoding::linear;
    rules.mutationRate = 0.005;
    EXPECT_EQ(RulesLine::of(rules), "Rules: --receptors linear --mutation-sigma 0.25 --tournament 3 --placements 2 --mutation 0.005");

    Rules base;
    // Unlike a rate, the caller's 5 placements must not survive a line that is silent about them.
    base.search.placements = 5;
    const Result<Rules> plain = RulesLine::read("Rules: --hazard-sense 200", base);
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_TRUE(plain.value().search.isDefault()) << "a line without search rules is the program's search";
    const Result<Rules> refused = RulesLine::read("Rules: --tournament 1.5", Rules{});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
        "its rules line 'Rules: --tournament 1.5' does not read: --tournament takes a whole number from 0 to 100, not '1.5'");
}
