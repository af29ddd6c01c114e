#include "simulation/RulesLine.hpp"

#include "simulation/Settings.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace {
using Coding = LadybugBrain::ReceptorCoding;

/// The hazard rules that take a number, by the option that sets them.
struct NumberRule {
    std::string_view option;
    double HazardRules::*field;
};

constexpr NumberRule numberRules[] = {
    {"--hazard-sense", &HazardRules::senseRange},
    {"--hazard-place", &HazardRules::placeWeight},
    {"--hazard-penalty-reach", &HazardRules::penaltyReach},
    {"--hazard-time", &HazardRules::timePenalty},
    {"--hazard-approach", &HazardRules::approachWeight},
    {"--hazard-away", &HazardRules::awayWeight},
    {"--hazard-away-range", &HazardRules::awayRange},
};

/// The hazard rules that an option turns on.
struct FlagRule {
    std::string_view option;
    bool HazardRules::*field;
};

constexpr FlagRule flagRules[] = {
    {"--hazard-closeness", &HazardRules::closenessCoding},
    {"--hazard-before-food", &HazardRules::onlyBeforeFood},
};

constexpr std::string_view floorOption = "--fitness-floor";
constexpr std::string_view mutationOption = "--mutation";
constexpr std::string_view elitismOption = "--elitism";
constexpr std::string_view receptorsOption = "--receptors";

/// The shortest decimal that reads back as the same number.
std::string shortest(double value)
{
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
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

const char* RulesLine::codingName(Coding coding)
{
    return coding == Coding::linear ? "linear" : "design";
}

std::optional<Coding> RulesLine::codingNamed(std::string_view name)
{
    for (const Coding coding : {Coding::design, Coding::linear}) {
        if (name == codingName(coding))
            return coding;
    }
    return std::nullopt;
}

std::string RulesLine::options(const Rules& rules)
{
    const HazardRules program;
    std::string text;
    const auto add = [&text](std::string_view option, const std::string& value) {
        text += (text.empty() ? "" : " ") + std::string(option) + (value.empty() ? "" : " " + value);
    };
    if (rules.receptorCoding != Coding::design)
        add(receptorsOption, codingName(rules.receptorCoding));
    for (const NumberRule& rule : numberRules) {
        if (rules.hazards.*rule.field != program.*rule.field)
            add(rule.option, shortest(rules.hazards.*rule.field));
    }
    for (const FlagRule& rule : flagRules) {
        if (rules.hazards.*rule.field)
            add(rule.option, {});
    }
    if (!rules.hazards.floorEachStep)
        add(floorOption, "end");
    return text;
}

std::string RulesLine::rateOptions(const Rules& rules)
{
    std::string text;
    if (rules.mutationRate != settings::initialMutationRate)
        text += std::string(mutationOption) + " " + shortest(rules.mutationRate);
    if (rules.elitismRate != settings::initialElitismRate)
        text += (text.empty() ? "" : " ") + std::string(elitismOption) + " " + shortest(rules.elitismRate);
    return text;
}

std::string RulesLine::of(const Rules& rules)
{
    // The design's coding and hazard rules: the design's file, whatever the rates the keys set.
    if (rules.hazards.isDefault() && rules.receptorCoding == Coding::design)
        return {};
    const std::string rates = rateOptions(rules);
    if (rules.hazards.isDefault() && rates.empty())
        return std::string(linearNote);
    return std::string(prefix) + " " + options(rules) + (rates.empty() ? "" : " " + rates);
}

Result<Rules> RulesLine::read(std::string_view firstLine, Rules base)
{
    if (!firstLine.empty() && firstLine.back() == '\r')
        firstLine.remove_suffix(1);
    base.receptorCoding = Coding::design;
    base.hazards = HazardRules{};
    if (firstLine == linearNote) {
        base.receptorCoding = Coding::linear;
        return base;
    }
    if (firstLine.substr(0, prefix.size()) != prefix)
        return base;

    const std::vector<std::string_view> given = words(firstLine.substr(prefix.size()));
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string_view option = given[i];
        bool known = false;
        for (const FlagRule& rule : flagRules) {
            if (option == rule.option) {
                base.hazards.*rule.field = true;
                known = true;
            }
        }
        if (known)
            continue;
        if (i + 1 == given.size())
            return refuse(firstLine, "names " + std::string(option) + " without a value or names no rule");
        const std::string_view value = given[++i];
        if (option == receptorsOption) {
            const std::optional<Coding> coding = codingNamed(value);
            if (!coding)
                return refuse(firstLine, "names no receptor coding '" + std::string(value) + "'");
            base.receptorCoding = *coding;
            continue;
        }
        if (option == mutationOption || option == elitismOption) {
            double rate = 0.0;
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), rate);
            const bool mutation = option == mutationOption;
            if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() || !(rate >= 0.0)
                || (mutation ? rate > 1.0 : rate >= 1.0))
                return refuse(firstLine, "does not read at '" + std::string(option) + " " + std::string(value) + "'");
            (mutation ? base.mutationRate : base.elitismRate) = rate;
            continue;
        }
        if (option == floorOption && (value == "step" || value == "end")) {
            base.hazards.floorEachStep = value == "step";
            continue;
        }
        for (const NumberRule& rule : numberRules) {
            double number = 0.0;
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), number);
            if (option == rule.option && parsed.ec == std::errc() && parsed.ptr == value.data() + value.size()
                && std::isfinite(number) && number >= 0.0) {
                base.hazards.*rule.field = number;
                known = true;
            }
        }
        if (!known)
            return refuse(firstLine, "does not read at '" + std::string(option) + " " + std::string(value) + "'");
    }
    return base;
}
