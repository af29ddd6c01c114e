#pragma once

#include "platform/Result.hpp"
#include "simulation/Rules.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// A rule that takes a number: the option that sets it on the command lines and in a population
/// file's rules line, the values it takes, and the step of the keys and the settings window. Its
/// default is its value in `Rules{}`.
struct NumberRule {
    /// The option that names it, such as "--mutation".
    std::string_view option;
    /// The value's name in --help, such as "R" or "PX".
    std::string_view valueName;
    /// What the value is, as a refusal calls it: "a rate", "pixels", "a weight", "a number".
    std::string_view kind;
    /// The lowest value taken, included.
    double low;
    /// The highest value taken, included.
    double high;
    /// What a key press adds or takes away; 0 for a rule that no key steps.
    double step;
    /// Where a rate is kept; null for a hazard or search rule.
    double Rules::*rate;
    /// Where a hazard rule is kept; null for a rate or a search rule.
    double HazardRules::*hazard;
    /// What it does, for --help; the range and the default are added to it.
    std::string_view help;
    /// Where a search rule is kept; null for a rate or a hazard rule.
    double SearchRules::*search = nullptr;
    /// The rule takes whole numbers only.
    bool whole = false;

    /// The rule's value in `rules`, to change.
    double& in(Rules& rules) const
    {
        return rate ? rules.*rate : hazard ? rules.hazards.*hazard : rules.search.*search;
    }
    /// The rule's value in `rules`.
    double of(const Rules& rules) const
    {
        return rate ? rules.*rate : hazard ? rules.hazards.*hazard : rules.search.*search;
    }
};

/// A rule that an option turns on. Its default is off.
struct FlagRule {
    /// The option, such as "--hazard-closeness".
    std::string_view option;
    /// Where a rule of the whole simulation is kept; null for a hazard rule.
    bool Rules::*rule;
    /// Where a hazard rule is kept; null for a rule of the whole simulation.
    bool HazardRules::*hazard;
    /// What it does, for --help.
    std::string_view help;

    /// Whether the rule is on in `rules`, to change.
    bool& in(Rules& rules) const { return rule ? rules.*rule : rules.hazards.*hazard; }
    /// Whether the rule is on in `rules`.
    bool of(const Rules& rules) const { return rule ? rules.*rule : rules.hazards.*hazard; }
};

/// Every rule a simulation breeds and runs by, with its option, bounds and step: the one table
/// that the keys, the settings window, the command lines and the rules line read. The defaults are
/// those of `Rules{}`; a value from any source is checked by `read`, in the same words.
class RuleTable {
public:
    // The rates' bounds are the arrow keys' own, which step while strictly inside them: a rate
    // the keys reach may pass a bound by the doubles' rounding or, from a rate off their steps,
    // by less than a step. A rules line then names the bound (`RulesLine::rateOptions`).

    /// The mutation rate; Up and Down step it by 0.1 %.
    static constexpr NumberRule mutation{"--mutation", "R", "a rate", 0.001, 0.999, 0.001,
        &Rules::mutationRate, nullptr, "mutation rate"};
    /// The elitism rate; Right and Left step it by 1 %.
    static constexpr NumberRule elitism{"--elitism", "R", "a rate", 0.01, 0.99, 0.01,
        &Rules::elitismRate, nullptr, "elitism rate"};

    /// The hazard rules that take a number, in the order that --help and a rules line name them.
    static constexpr std::array<NumberRule, 7> hazardNumbers{{
        {"--hazard-sense", "PX", "pixels", 0.0, 100000.0, 0.0, nullptr, &HazardRules::senseRange,
            "hazard receptors read within PX of the hazard, the hazard's reach by default"},
        {"--hazard-place", "W", "a weight", 0.0, 1000.0, 0.0, nullptr, &HazardRules::placeWeight,
            "inside the reach, W x (reach - d) lost a second"},
        {"--hazard-penalty-reach", "PX", "pixels", 0.0, 100000.0, 0.0, nullptr, &HazardRules::penaltyReach,
            "the terms inside the reach apply within PX, the reach by default;\n"
            "the drain and the hazard exposure keep the reach"},
        {"--hazard-time", "C", "a number", 0.0, 100000.0, 0.0, nullptr, &HazardRules::timePenalty,
            "inside the reach, C more lost a second"},
        {"--hazard-approach", "W", "a weight", 0.0, 1000.0, 0.0, nullptr, &HazardRules::approachWeight,
            "inside the reach, W x the pixels moved towards the hazard lost, as\n"
            "pursuit gains count (moving away wins them back)"},
        {"--hazard-away", "W", "a weight", 0.0, 1000.0, 0.0, nullptr, &HazardRules::awayWeight,
            "outside the reach, W x the pixels gained away from the hazard"},
        {"--hazard-away-range", "PX", "pixels", 0.0, 100000.0, 0.0, nullptr, &HazardRules::awayRange,
            "... counted only while the hazard is closer than PX"},
    }};

    /// The search rules, in the order that --help and a rules line name them.
    static constexpr std::array<NumberRule, 3> searchNumbers{{
        {"--mutation-sigma", "S", "a number", 0.0, 10.0, 0.0, nullptr, nullptr,
            "a mutated gene moves by a normal step of standard deviation S\n"
            "instead of being drawn anew; 0 draws it anew",
            &SearchRules::mutationSigma},
        {"--tournament", "K", "a whole number", 0.0, 100.0, 0.0, nullptr, nullptr,
            "each parent is the fittest of K ladybugs drawn at random; 0 spins\n"
            "the roulette",
            &SearchRules::tournamentSize, true},
        {"--placements", "N", "a whole number", 1.0, 100.0, 0.0, nullptr, nullptr,
            "a generation places its ladybugs N times and breeds them by their\n"
            "mean fitness",
            &SearchRules::placements, true},
    }};

    /// The hazard rules that an option turns on.
    static constexpr std::array<FlagRule, 2> hazardFlags{{
        {"--hazard-closeness", nullptr, &HazardRules::closenessCoding,
            "hazard receptors are also scaled by closeness, (PX - d) / PX"},
        {"--hazard-before-food", nullptr, &HazardRules::onlyBeforeFood,
            "hazard receptors read a hazard only while it is nearer than the food"},
    }};
    /// The ladybugs' faster arithmetic, which changes every result after the first steps.
    static constexpr FlagRule fastMath{"--fast-math", &Rules::fastMath, nullptr,
        "faster maths for the ladybugs: the activation by exp in float and\n"
        "directions by polynomials; other results, so populations bred with it\n"
        "are marked so and go on only with it"};
    /// Every rule that an option turns on, in the order a rules line names them.
    static constexpr std::array<const FlagRule*, 3> flags{{&fastMath, &hazardFlags[0], &hazardFlags[1]}};

    /// The option of the receptor coding, "design" or "linear".
    static constexpr std::string_view receptorsOption = "--receptors";
    /// The option of where fitness is floored, "step" or "end".
    static constexpr std::string_view floorOption = "--fitness-floor";

    /// The rule that takes a number named by `option`; null when none is.
    static const NumberRule* named(std::string_view option);

    /// The value `text` gives `rule`, or the one line that refuses it, naming the option:
    /// "--mutation takes a rate from 0.001 to 0.999, not '0'".
    static Result<double> read(const NumberRule& rule, std::string_view text);
    /// The name of a receptor coding: "design" or "linear".
    static const char* codingName(LadybugBrain::ReceptorCoding coding);
    /// The coding of a name, if it is one.
    static std::optional<LadybugBrain::ReceptorCoding> codingNamed(std::string_view name);
    /// The coding `text` names, or the line that refuses it, as `read`.
    static Result<LadybugBrain::ReceptorCoding> readCoding(std::string_view text);
    /// Whether fitness is floored at every step ("step") or not ("end"), or the line that refuses it.
    static Result<bool> readFloor(std::string_view text);

    /// The values `rule` takes, as --help and the refusals say them: "0.001 to 0.999".
    static std::string range(const NumberRule& rule);
    /// The rule's default as --help shows it: "0.05", or "anywhere" for no bound.
    static std::string defaultText(const NumberRule& rule);

    /// `rules` after a key press on `rule`: one step up while below its upper bound, or down
    /// while above its lower one. A rate at or past a bound stays as it is.
    static Rules stepped(const NumberRule& rule, Rules rules, bool up);
    /// `value` brought within `rule`'s bounds.
    static double clamped(const NumberRule& rule, double value);

    /// The shortest decimal that reads back as `value`: "0.005", "1e+09".
    static std::string shortest(double value);
};
