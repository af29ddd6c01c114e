/*
 * Holds the simulation's rules to one table, `RuleTable`, wherever a rule is given or described.
 * The parameterized tests send the same option through `ProgramOptions::parse`,
 * `LabOptions::parse` and `RulesLine::read`, then compare the resulting `Rules` through the
 * table's own accessors, or compare the refusals word for word. The other tests ask the table
 * directly about reading, defaults, key steps and lookup, or check that both help texts state what
 * it says. `everyNumberRule` gathers the numeric rules for the tests that must hold for all of
 * them.
 */
#include "simulation/RuleTable.hpp"

#include "lab/LabOptions.hpp"
#include "options/ProgramOptions.hpp"
#include "simulation/RulesLine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
/// A value given to a rule, and whether it is taken.
struct ValueCase {
    const char* option;
    // Kept as text because the spelling is part of the test: `5e-3` is taken and `0.5%` is not.
    const char* value;
    bool taken;
};

// GoogleTest calls this to describe a failing case by its option and value.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.option << " '" << c.value << "'";
}

/// What a command line adds to a refusal.
const std::string seeHelp = " (see --help)";

class EverySourceOfARule : public testing::TestWithParam<ValueCase> {};

// The program's command line, the lab's and a population file's rules line take exactly the same
// values of every rule, and refuse every other value with the same line.
TEST_P(EverySourceOfARule, TakesTheSameValuesAndRefusesTheOthersInTheSameWords)
{
    const ValueCase& c = GetParam();
    const Result<ProgramOptions> program = ProgramOptions::parse({c.option, c.value});
    const Result<LabOptions> lab = LabOptions::parse({c.option, c.value});
    // Another valid rule stands before the tested one, so the reader has to go on past the first
    // option to reach it.
    const std::string line = std::string("Rules: --receptors linear ") + c.option + " " + c.value;
    const Result<Rules> file = RulesLine::read(line, Rules{});
    ASSERT_EQ(program.ok(), c.taken) << program.error();
    ASSERT_EQ(lab.ok(), c.taken) << lab.error();
    ASSERT_EQ(file.ok(), c.taken) << file.error();

    const NumberRule* rule = RuleTable::named(c.option);
    // `named` gives null for an option it does not know, so this must hold before the rule is used
    // below.
    ASSERT_NE(rule, nullptr);
    if (c.taken) {
        // Exact equality is meant: each source has to arrive at the same double as `std::stod`, so
        // `5e-3` must give precisely 0.005.
        const double value = std::stod(c.value);
        EXPECT_EQ(rule->of(program.value().rules()), value);
        EXPECT_EQ(rule->of(lab.value().rules()), value);
        EXPECT_EQ(rule->of(file.value()), value);
        // A value that was taken has no refusal to compare.
        return;
    }
    const std::string refusal = std::string(c.option) + " takes ";
    ASSERT_EQ(program.error().rfind(refusal, 0), 0u) << program.error();
    // Without this the unsigned subtraction on the next line could wrap round for a message
    // shorter than the hint.
    ASSERT_GT(program.error().size(), seeHelp.size());
    // What remains without the hint is the wording that all three sources share.
    const std::string said = program.error().substr(0, program.error().size() - seeHelp.size());
    // Shows that the part cut off was the hint itself and not other text of the same length.
    EXPECT_EQ(program.error(), said + seeHelp);
    EXPECT_EQ(lab.error(), program.error());
    // A rules line quotes itself whole before the shared wording and leaves out the help hint,
    // which belongs to the command lines.
    EXPECT_EQ(file.error(), "its rules line '" + line + "' does not read: " + said);
    EXPECT_EQ(said.find('\n'), std::string::npos);
}

// Most values sit on a bound or just past it, such as 0.999 and 0.9991 for `--mutation`, which
// shows that the bounds themselves are taken. Others test the form: `nan`, `inf` and trailing
// characters are refused. Rules that count take whole numbers only, however written:
// `--placements` refuses 1.5 but takes `1e2`, which is 100.
INSTANTIATE_TEST_SUITE_P(RuleTable, EverySourceOfARule,
    testing::Values(ValueCase{"--mutation", "0.001", true}, ValueCase{"--mutation", "0.0009", false},
        ValueCase{"--mutation", "0.999", true}, ValueCase{"--mutation", "0.9991", false},
        ValueCase{"--mutation", "0", false}, ValueCase{"--mutation", "1", false}, ValueCase{"--mutation", "0.05", true},
        ValueCase{"--mutation", "5e-3", true}, ValueCase{"--mutation", "1e9", false},
        ValueCase{"--mutation", "nan", false}, ValueCase{"--mutation", "-0.1", false},
        ValueCase{"--mutation", "0.5%", false}, ValueCase{"--elitism", "0.01", true},
        ValueCase{"--elitism", "0.0099", false}, ValueCase{"--elitism", "0.99", true},
        ValueCase{"--elitism", "0.991", false}, ValueCase{"--elitism", "0", false}, ValueCase{"--elitism", "1", false},
        ValueCase{"--elitism", "1e9", false}, ValueCase{"--elitism", "x", false},
        ValueCase{"--hazard-sense", "0", true}, ValueCase{"--hazard-sense", "-0.001", false},
        ValueCase{"--hazard-sense", "100000", true}, ValueCase{"--hazard-sense", "100000.001", false},
        ValueCase{"--hazard-sense", "200000", false}, ValueCase{"--hazard-sense", "1e9", false},
        ValueCase{"--hazard-sense", "1e5", true}, ValueCase{"--hazard-sense", "far", false},
        ValueCase{"--hazard-sense", "inf", false}, ValueCase{"--hazard-place", "0", true},
        ValueCase{"--hazard-place", "1000", true}, ValueCase{"--hazard-place", "1000.5", false},
        ValueCase{"--hazard-place", "1000000", false}, ValueCase{"--hazard-place", "-2", false},
        ValueCase{"--hazard-penalty-reach", "0", true}, ValueCase{"--hazard-penalty-reach", "100000", true},
        ValueCase{"--hazard-penalty-reach", "100001", false}, ValueCase{"--hazard-penalty-reach", "1e9", false},
        ValueCase{"--hazard-time", "0", true}, ValueCase{"--hazard-time", "100000", true},
        ValueCase{"--hazard-time", "100000.5", false}, ValueCase{"--hazard-time", "-1", false},
        ValueCase{"--hazard-approach", "1000", true}, ValueCase{"--hazard-approach", "1001", false},
        ValueCase{"--hazard-approach", "0.1", true}, ValueCase{"--hazard-away", "0", true},
        ValueCase{"--hazard-away", "1000", true}, ValueCase{"--hazard-away", "1e9", false},
        ValueCase{"--hazard-away", "-0.5", false}, ValueCase{"--hazard-away-range", "0", true},
        ValueCase{"--hazard-away-range", "100000", true}, ValueCase{"--hazard-away-range", "100000.5", false},
        ValueCase{"--hazard-away-range", "inf", false}, ValueCase{"--hazard-away-range", "1e9", false},
        ValueCase{"--mutation-sigma", "0", true}, ValueCase{"--mutation-sigma", "0.3", true},
        ValueCase{"--mutation-sigma", "10", true}, ValueCase{"--mutation-sigma", "10.5", false},
        ValueCase{"--mutation-sigma", "-0.1", false}, ValueCase{"--mutation-sigma", "nan", false},
        ValueCase{"--tournament", "0", true}, ValueCase{"--tournament", "3", true},
        ValueCase{"--tournament", "100", true}, ValueCase{"--tournament", "101", false},
        ValueCase{"--tournament", "2.5", false}, ValueCase{"--tournament", "-1", false},
        ValueCase{"--placements", "1", true}, ValueCase{"--placements", "4", true},
        ValueCase{"--placements", "0", false}, ValueCase{"--placements", "1.5", false},
        ValueCase{"--placements", "1e2", true}, ValueCase{"--placements", "101", false}));

// Each rule names its own kind of quantity, such as a rate, pixels or a weight. The value is
// quoted as it was typed, so `1e9` is not spelt out, but the escape character in the last case is
// shown as `?` and cannot act on a terminal.
TEST(RuleTable, ARefusalNamesTheOptionItsRangeAndTheValue)
{
    const struct {
        const NumberRule& rule;
        const char* value;
        const char* said;
    } cases[] = {
        {RuleTable::mutation, "0", "--mutation takes a rate from 0.001 to 0.999, not '0'"},
        {RuleTable::elitism, "1", "--elitism takes a rate from 0.01 to 0.99, not '1'"},
        {*RuleTable::named("--hazard-sense"), "200000", "--hazard-sense takes pixels from 0 to 100000, not '200000'"},
        {*RuleTable::named("--hazard-place"), "1e9", "--hazard-place takes a weight from 0 to 1000, not '1e9'"},
        {*RuleTable::named("--hazard-time"), "\x1b[2J", "--hazard-time takes a number from 0 to 100000, not '?[2J'"},
    };
    for (const auto& c : cases) {
        // Read from the table directly, the refusal has no help hint; the command lines add that.
        const Result<double> read = RuleTable::read(c.rule, c.value);
        ASSERT_FALSE(read) << c.said;
        EXPECT_EQ(read.error(), c.said);
    }
}

// The words rules take share the numbers' shape of refusal, from the command lines and a file alike.
TEST(RuleTable, TheCodingAndTheFloorAreRefusedAlikeEverywhere)
{
    for (const auto& [option, value, said] :
        {std::tuple{"--receptors", "round", "--receptors takes design or linear, not 'round'"},
            std::tuple{"--fitness-floor", "never", "--fitness-floor takes step or end, not 'never'"}}) {
        const Result<ProgramOptions> program = ProgramOptions::parse({option, value});
        const Result<LabOptions> lab = LabOptions::parse({option, value});
        const std::string line = std::string("Rules: ") + option + " " + value;
        // Here the option is the only rule on its line, unlike in the number tests, where one
        // precedes it.
        const Result<Rules> file = RulesLine::read(line, Rules{});
        ASSERT_FALSE(program);
        ASSERT_FALSE(lab);
        ASSERT_FALSE(file);
        // `said` is the entire shared wording: the command lines put the hint after it, and the
        // rules line puts its own text before it.
        EXPECT_EQ(program.error(), std::string(said) + seeHelp);
        EXPECT_EQ(lab.error(), program.error());
        EXPECT_EQ(file.error(), "its rules line '" + line + "' does not read: " + said);
    }
}

// The parameter is a pointer into `RuleTable::flags` and not a copy, so the test can tell its own
// rule from the others by address.
class EveryFlagRule : public testing::TestWithParam<const FlagRule*> {};

// A rule that an option turns on is off by default, and on from the program's command line, the
// lab's and a rules line alike; given a value it is refused by both command lines.
TEST_P(EveryFlagRule, IsTurnedOnByEverySourceAndTakesNoValue)
{
    const FlagRule& rule = *GetParam();
    const std::string option(rule.option);
    // Checked first, because a flag that was already on would make the later checks prove nothing.
    EXPECT_FALSE(rule.of(Rules{}));
    const Result<ProgramOptions> program = ProgramOptions::parse({option});
    const Result<LabOptions> lab = LabOptions::parse({option});
    const Result<Rules> file = RulesLine::read("Rules: " + option, Rules{});
    ASSERT_TRUE(program) << program.error();
    ASSERT_TRUE(lab) << lab.error();
    ASSERT_TRUE(file) << file.error();
    EXPECT_TRUE(rule.of(program.value().rules()));
    EXPECT_TRUE(rule.of(lab.value().rules()));
    EXPECT_TRUE(rule.of(file.value()));
    // One rule a flag: the others stay off.
    for (const FlagRule* other : RuleTable::flags) {
        if (other != &rule) {
            EXPECT_FALSE(other->of(file.value())) << other->option;
        }
    }
    // Even `=false` is refused, so nobody can take it for a way to turn the rule off.
    for (const std::string& given : {option + "=false", option + "=1"}) {
        EXPECT_FALSE(ProgramOptions::parse({given})) << given;
        EXPECT_FALSE(LabOptions::parse({given})) << given;
    }
    // --help names it on both command lines, its description beside it or on the next line.
    for (const std::string& help : {ProgramOptions::usage(), LabOptions::usage()}) {
        // The space or line end after the option keeps a longer option that begins with the same
        // letters from counting as this one.
        const bool named = help.find(option + " ") != std::string::npos || help.find(option + "\n") != std::string::npos;
        EXPECT_TRUE(named) << help;
    }
}

INSTANTIATE_TEST_SUITE_P(RuleTable, EveryFlagRule, testing::ValuesIn(RuleTable::flags),
    [](const testing::TestParamInfo<const FlagRule*>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the dashes are
        // dropped: `--a-b` would become `ab`. The names must also stay distinct, so two flags may
        // not differ in dashes alone.
        std::string name;
        for (const char c : info.param->option) {
            if (c != '-')
                name += c;
        }
        return name;
    });

// Collects the addresses of the table's own entries: mutation and elitism, which stand by
// themselves, then the two lists. A numeric rule kept anywhere else has to be added here, or the
// tests below pass over it.
std::vector<const NumberRule*> everyNumberRule()
{
    std::vector<const NumberRule*> rules{&RuleTable::mutation, &RuleTable::elitism};
    // The loop variable has to be a reference, since the address of a copy would dangle once the
    // loop moved on.
    for (const NumberRule& rule : RuleTable::hazardNumbers)
        rules.push_back(&rule);
    for (const NumberRule& rule : RuleTable::searchNumbers)
        rules.push_back(&rule);
    return rules;
}

// A default outside its bounds could not be given back on a command line or in a file; the range
// that pixels away count within is the one rule without a bound by default.
TEST(RuleTable, EveryDefaultIsTakenByItsOwnRule)
{
    for (const NumberRule* rule : everyNumberRule()) {
        SCOPED_TRACE(std::string(rule->option));
        const double fallback = rule->of(Rules{});
        // An infinite default cannot be typed, as `inf` is refused, so this rule has a word for
        // its default and skips the reading below.
        if (std::isinf(fallback)) {
            EXPECT_EQ(rule->option, "--hazard-away-range");
            EXPECT_EQ(RuleTable::defaultText(*rule), "anywhere");
            continue;
        }
        // Sends the printed default back through the rule's own reader. It must return the same
        // double, so the text may not drop digits that matter.
        const Result<double> read = RuleTable::read(*rule, RuleTable::defaultText(*rule));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value(), fallback);
    }
    // Fixed texts, because the loop would still pass if a default and its text changed together.
    EXPECT_EQ(RuleTable::defaultText(RuleTable::mutation), "0.05");
    EXPECT_EQ(RuleTable::defaultText(RuleTable::elitism), "0.2");
}

// --help says the range and default that the options apply, for the program and the lab.
TEST(RuleTable, HelpStatesEveryRulesRangeAndDefault)
{
    for (const std::string& help : {ProgramOptions::usage(), LabOptions::usage()}) {
        for (const NumberRule* rule : everyNumberRule()) {
            // Built from the table, so a range changed there but not in the help fails here; for
            // mutation it ends in `, default 0.05)`.
            const std::string stated = "(" + RuleTable::range(*rule) + ", default " + RuleTable::defaultText(*rule) + ")";
            // The space after the option stops `--mutation` from being found in
            // `--mutation-sigma`, or `--hazard-away` in `--hazard-away-range`.
            const std::size_t at = help.find(std::string(rule->option) + " ");
            ASSERT_NE(at, std::string::npos) << rule->option;
            // The search begins at the option, so an earlier rule with the same range and default
            // cannot stand in for it.
            EXPECT_NE(help.find(stated, at), std::string::npos) << rule->option << " in\n" << help;
        }
    }
}

// A key press steps only while strictly inside the bounds: at a bound the rate stays, and from a
// rate off the keys' steps the last press may end less than a step past the bound.
TEST(RuleTable, AStepMovesOnlyFromInsideTheBounds)
{
    const NumberRule& rule = RuleTable::mutation;
    Rules rules;
    rules.mutationRate = rule.high;
    // At the upper bound a step up changes nothing, while a step down is still allowed; the lower
    // bound stops a step down in the same way.
    EXPECT_EQ(RuleTable::stepped(rule, rules, true).mutationRate, rule.high);
    EXPECT_EQ(RuleTable::stepped(rule, rules, false).mutationRate, rule.high - rule.step);
    rules.mutationRate = rule.low;
    EXPECT_EQ(RuleTable::stepped(rule, rules, false).mutationRate, rule.low);
    // 0.9985 is still below 0.999, so the step of 0.001 is taken in full and ends at 0.9995. That
    // is past the bound, so the next press up leaves it there.
    rules.mutationRate = 0.9985;
    const Rules past = RuleTable::stepped(rule, rules, true);
    EXPECT_DOUBLE_EQ(past.mutationRate, 0.9995);
    EXPECT_EQ(RuleTable::stepped(rule, past, true).mutationRate, past.mutationRate);
    EXPECT_EQ(past.elitismRate, rules.elitismRate) << "one rule a step";
    // Unlike a step, clamping brings a rate back to the nearer bound: 0.9995 becomes 0.999, 0
    // becomes 0.001, and 0.3 is inside and stays.
    EXPECT_EQ(RuleTable::clamped(rule, past.mutationRate), rule.high);
    EXPECT_EQ(RuleTable::clamped(rule, 0.0), rule.low);
    EXPECT_EQ(RuleTable::clamped(rule, 0.3), 0.3);
}

// Compares addresses, so if two rules shared an option, `named` could return only one of them and
// the other would fail.
TEST(RuleTable, EveryOptionNamesOneRule)
{
    for (const NumberRule* rule : everyNumberRule())
        EXPECT_EQ(RuleTable::named(rule->option), rule);
    // Lookup covers numeric rules alone, so `--receptors`, which takes a word, gives null. The
    // dashes belong to the name, so `mutation` without them is not found either.
    EXPECT_EQ(RuleTable::named("--receptors"), nullptr);
    EXPECT_EQ(RuleTable::named("--hazard-closeness"), nullptr);
    EXPECT_EQ(RuleTable::named("mutation"), nullptr);
}
}
