#include "simulation/RuleTable.hpp"

#include "platform/ShownText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
/// A bound or a default as --help and the refusals show it: plain digits, never an exponent.
std::string plain(double value)
{
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return std::string(digits, written.ptr);
}
}

const NumberRule* RuleTable::named(std::string_view option)
{
    for (const NumberRule* rule : {&mutation, &elitism})
        if (rule->option == option)
            return rule;
    for (const NumberRule& rule : hazardNumbers)
        if (rule.option == option)
            return &rule;
    for (const NumberRule& rule : searchNumbers)
        if (rule.option == option)
            return &rule;
    return nullptr;
}

Result<double> RuleTable::read(const NumberRule& rule, std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    // Written so that "nan" fails the bounds as well.
    if (parsed.ec != std::errc() || parsed.ptr != end || !(value >= rule.low && value <= rule.high)
        || (rule.whole && value != std::floor(value)))
        return Result<double>::failure(std::string(rule.option) + " takes " + std::string(rule.kind) + " from "
            + range(rule) + ", not " + ShownText::quoted(text));
    return value;
}

const char* RuleTable::codingName(LadybugBrain::ReceptorCoding coding)
{
    return coding == LadybugBrain::ReceptorCoding::linear ? "linear" : "design";
}

std::optional<LadybugBrain::ReceptorCoding> RuleTable::codingNamed(std::string_view name)
{
    for (const LadybugBrain::ReceptorCoding coding :
         {LadybugBrain::ReceptorCoding::design, LadybugBrain::ReceptorCoding::linear}) {
        if (name == codingName(coding))
            return coding;
    }
    return std::nullopt;
}

Result<LadybugBrain::ReceptorCoding> RuleTable::readCoding(std::string_view text)
{
    if (const std::optional<LadybugBrain::ReceptorCoding> coding = codingNamed(text))
        return *coding;
    return Result<LadybugBrain::ReceptorCoding>::failure(
        std::string(receptorsOption) + " takes design or linear, not " + ShownText::quoted(text));
}

Result<bool> RuleTable::readFloor(std::string_view text)
{
    if (text != "step" && text != "end")
        return Result<bool>::failure(std::string(floorOption) + " takes step or end, not " + ShownText::quoted(text));
    return text == "step";
}

std::string RuleTable::range(const NumberRule& rule)
{
    return plain(rule.low) + " to " + plain(rule.high);
}

std::string RuleTable::defaultText(const NumberRule& rule)
{
    const double value = rule.of(Rules{});
    // The one rule without a bound by default is the range that the pixels away count within.
    return std::isinf(value) ? "anywhere" : plain(value);
}

Rules RuleTable::stepped(const NumberRule& rule, Rules rules, bool up)
{
    double& value = rule.in(rules);
    // The arrow keys' arithmetic as it has always been, so that a rate reached by keys is the
    // same double: strict comparisons and one addition or subtraction a press.
    if (up && value < rule.high)
        value = value + rule.step;
    else if (!up && value > rule.low)
        value = value - rule.step;
    return rules;
}

double RuleTable::clamped(const NumberRule& rule, double value)
{
    return std::clamp(value, rule.low, rule.high);
}

std::string RuleTable::shortest(double value)
{
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}
