/*
 * Writes a set of rules as one line of options and reads such a line back. `of` chooses between an
 * empty string, `linearNote`, and `prefix` followed by options and rates; `read` takes the same
 * forms. Both directions use `RuleTable` for option names and bounds. Values equal to the defaults
 * are left out, so changing a default of a hazard or search rule also changes what existing lines
 * mean.
 */
#include "simulation/RulesLine.hpp"

#include "platform/ShownText.hpp"
#include "simulation/RuleTable.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {
using Coding = LadybugBrain::ReceptorCoding;

// The words are views into `text`, whose characters must outlive them. Runs of spaces count as one
// separator, and trailing spaces add no word.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        // After the last word `find` returns `npos`, which the minimum turns into the end of the
        // text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        found.push_back(text.substr(start, end - start));
        at = end;
    }
    return found;
}

Result<Rules> refuse(std::string_view line, const std::string& why)
{
    return Result<Rules>::failure("its rules line '" + std::string(line) + "' " + why);
}
}

std::string RulesLine::options(const Rules& rules)
{
    const Rules program;
    std::string text;
    const auto add = [&text](std::string_view option, const std::string& value) {
        // An empty value marks a flag, which is written as its option alone.
        text += (text.empty() ? "" : " ") + std::string(option) + (value.empty() ? "" : " " + value);
    };
    if (rules.receptorCoding != program.receptorCoding)
        add(RuleTable::receptorsOption, RuleTable::codingName(rules.receptorCoding));
    const auto addNumber = [&](const NumberRule& rule) {
        if (rule.of(rules) != rule.of(program))
            add(rule.option, RuleTable::shortest(rule.of(rules)));
    };
    for (const NumberRule& rule : RuleTable::hazardNumbers)
        addNumber(rule);
    // A flag has no written form for off; its absence says so, which holds because `read` clears
    // the flags first.
    for (const FlagRule* rule : RuleTable::flags) {
        if (rule->of(rules))
            add(rule->option, {});
    }
    if (rules.hazards.floorEachStep != program.hazards.floorEachStep)
        add(RuleTable::floorOption, rules.hazards.floorEachStep ? "step" : "end");
    // After the rules that lines named before search rules existed: a line without them is written as before.
    for (const NumberRule& rule : RuleTable::searchNumbers)
        addNumber(rule);
    return text;
}

std::string RulesLine::rateOptions(const Rules& rules)
{
    const Rules program;
    std::string text;
    for (const NumberRule* rule : {&RuleTable::mutation, &RuleTable::elitism}) {
        // The keys step a rate while inside its bounds and may leave it just past one: the line
        // names it within them, so that every file written reads back.
        if (rule->of(rules) != rule->of(program))
            text += (text.empty() ? "" : " ") + std::string(rule->option) + " "
                + RuleTable::shortest(RuleTable::clamped(*rule, rule->of(rules)));
    }
    return text;
}

// With all else at its default, mutation 0.01 gives an empty string, linear coding gives
// `linearNote`, and both together give `prefix` and then "--receptors linear --mutation 0.01".
std::string RulesLine::of(const Rules& rules)
{
    // The design's coding, hazard rules and maths: the design's file, whatever the rates the keys set.
    const bool designsOtherwise = rules.hazards.isDefault() && !rules.fastMath && rules.search.isDefault();
    if (designsOtherwise && rules.receptorCoding == Coding::design)
        return {};
    const std::string rates = rateOptions(rules);
    if (designsOtherwise && rates.empty())
        return std::string(linearNote);
    return std::string(prefix) + " " + options(rules) + (rates.empty() ? "" : " " + rates);
}

Result<Rules> RulesLine::read(std::string_view firstLine, Rules base)
{
    // A line from a file with CRLF endings can keep its carriage return, which would spoil the
    // comparison with `linearNote` and the last word.
    if (!firstLine.empty() && firstLine.back() == '\r')
        firstLine.remove_suffix(1);
    // Whatever the line leaves out must mean the default, so nothing of these rules may linger
    // from `base`. The two rates are not reset: they keep the caller's values unless the line
    // names them.
    base.receptorCoding = Coding::design;
    base.hazards = HazardRules{};
    base.fastMath = false;
    base.search = SearchRules{};
    if (firstLine == linearNote) {
        base.receptorCoding = Coding::linear;
        return base;
    }
    // Any other first line is no error; it yields the default rules with the rates of `base`.
    if (firstLine.substr(0, prefix.size()) != prefix)
        return base;

    const std::vector<std::string_view> given = words(firstLine.substr(prefix.size()));
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string_view option = given[i];
        const auto flag = std::find_if(RuleTable::flags.begin(), RuleTable::flags.end(),
            [option](const FlagRule* rule) { return rule->option == option; });
        // Flags are matched before a value is looked for, since taking the next word would swallow
        // the following option.
        if (flag != RuleTable::flags.end()) {
            (*flag)->in(base) = true;
            continue;
        }
        const NumberRule* number = RuleTable::named(option);
        if (!number && option != RuleTable::receptorsOption && option != RuleTable::floorOption)
            return refuse(firstLine, "names no rule " + ShownText::quoted(option));
        if (i + 1 == given.size())
            return refuse(firstLine, "names " + std::string(option) + " without a value");
        // Advancing `i` here makes the loop resume at the next option. When an option is repeated,
        // the later value wins.
        const std::string_view value = given[++i];
        // The command lines' own checks, so that a file takes exactly the values they take.
        std::string refused;
        if (number) {
            const Result<double> read = RuleTable::read(*number, value);
            if (read)
                number->in(base) = read.value();
            refused = read.error();
        } else if (option == RuleTable::receptorsOption) {
            const Result<Coding> read = RuleTable::readCoding(value);
            if (read)
                base.receptorCoding = read.value();
            refused = read.error();
        } else {
            const Result<bool> read = RuleTable::readFloor(value);
            if (read)
                base.hazards.floorEachStep = read.value();
            refused = read.error();
        }
        // An empty message stands for a value that was taken, so this relies on `error()` being
        // empty after a successful read.
        if (!refused.empty())
            return refuse(firstLine, "does not read: " + refused);
    }
    return base;
}
