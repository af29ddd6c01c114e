#pragma once

#include "actors/HazardRules.hpp"
#include "actors/LadybugBrain.hpp"
#include "options/OptionParser.hpp"
#include "simulation/RuleTable.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

/// The values the program's and the lab's options take, each with its range and the one line
/// that refuses what does not fit: one definition for both command lines. The rules' values are
/// `RuleTable`'s, checked as a population file's rules line checks them.
class OptionValues {
public:
    using Setter = OptionParser::Setter;
    using Reader = OptionParser::Reader;

    /// Whether `text` is a whole number from `low` to `high`, into `value`.
    static bool wholeNumber(std::string_view text, long long low, long long high, long long& value);
    /// Whether `text` is a finite decimal number, into `value`.
    static bool decimal(std::string_view text, double& value);

    /// A whole number from `low` to `high` into `field`; `what` names the range in the refusal.
    static Setter count(int& field, long long low, long long high, const char* what);
    /// A seed, 0 to 4294967295.
    static Setter seed(std::optional<std::uint32_t>& field);
    /// An even number of ladybugs, 2 to 1000000.
    static Setter ladybugs(int& field);
    /// A value of `rule` within its bounds into `field`.
    static Reader rule(const NumberRule& rule, double& field);
    /// "design" or "linear".
    static Reader coding(LadybugBrain::ReceptorCoding& field);
    /// "step" or "end", where fitness is floored.
    static Reader fitnessFloor(bool& floorEachStep);
    /// A file name, not empty.
    static Setter path(std::string& field);
};
