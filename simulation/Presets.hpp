#pragma once

#include "simulation/Rules.hpp"

#include <string>
#include <string_view>
#include <vector>

/// A named set of rules that the program and the lab both start from with --preset NAME.
struct Preset {
    const char* name;
    /// What the preset is, in a few words, for --help and the settings window.
    const char* description;
    Rules rules;
};

/// The presets, one table for the program and the lab: `design`, the program's own rules, then
/// the rules that learn best as the lab's sweeps measured them.
class Presets {
public:
    /// Every preset, `design` first.
    static const std::vector<Preset>& all();
    /// The preset of a name; null when there is none.
    static const Preset* named(std::string_view name);
    /// The preset whose rules are exactly `rules`; null when none is.
    static const Preset* matching(const Rules& rules);
    /// The names, separated by `separator`, as a message lists them.
    static std::string names(std::string_view separator);
};
