#pragma once

#include "actors/HazardRules.hpp"
#include "actors/LadybugBrain.hpp"
#include "options/OptionParser.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

/// The values the program's and the lab's options take, each with its range and the one line
/// that refuses what does not fit: one definition for both command lines.
class OptionValues {
public:
    using Setter = OptionParser::Setter;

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
    /// A rate from 0 to 1; below 1 unless `oneAllowed`.
    static Setter rate(double& field, bool oneAllowed);
    /// "design" or "linear".
    static Setter coding(LadybugBrain::ReceptorCoding& field);
    /// A number from `low` to `high` into one of the hazard rules.
    static Setter hazardRule(double& field, double low, double high, const char* what);
    /// "step" or "end", where fitness is floored.
    static Setter fitnessFloor(bool& floorEachStep);
    /// A file name, not empty.
    static Setter path(std::string& field);

    /// The refusal of a rate (`oneAllowed` as for `rate`), as its setters say it.
    static std::string notARate(std::string_view text, bool oneAllowed);
};
