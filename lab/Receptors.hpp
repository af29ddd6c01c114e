#pragma once

#include "actors/SmartBug.hpp"
#include "platform/Result.hpp"
#include "simulation/Rules.hpp"
#include "simulation/RulesLine.hpp"

#include <optional>
#include <string>
#include <string_view>

/// The lab's side of the receptor codings and the other rules that change what genes mean:
/// their names on its command line and in its summaries, and whether a population file may go
/// on under a run's rules. Files bred under other rules than the program's start with their
/// rules line (`RulesLine`), which the program's loader skips.
class Receptors {
public:
    /// The line of a population bred with the linear coding and the program's other rules.
    static constexpr std::string_view linearNote = RulesLine::linearNote;

    /// "design" or "linear".
    static const char* name(SmartBug::ReceptorCoding coding);
    /// The coding of a name, if it is one.
    static std::optional<SmartBug::ReceptorCoding> named(std::string_view name);

    /// Whether a run under `rules` can go on from the population file at `path`: only under the
    /// receptor coding, hazard rules and maths it was bred with. If not, why, in one line. A file that
    /// cannot be read passes here: its loading says why.
    static Result<> agree(const std::string& path, const Rules& rules);
};
