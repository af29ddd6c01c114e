#pragma once

#include "actors/SmartBug.hpp"
#include "platform/Result.hpp"

#include <optional>
#include <string>
#include <string_view>

/// The lab's side of the receptor codings: their names on its command line and in its summaries,
/// and the line that marks a population file saved from ladybugs that sense with the linear
/// coding. The program's loader skips that line, and the lab goes on from a population only with
/// the coding it was bred with.
class Receptors {
public:
    /// The marking line: it holds none of the population file's keywords.
    static constexpr std::string_view linearNote = "Receptor coding: linear (vivarium-lab --receptors linear)";

    /// "design" or "linear".
    static const char* name(SmartBug::ReceptorCoding coding);
    /// The coding of a name, if it is one.
    static std::optional<SmartBug::ReceptorCoding> named(std::string_view name);

    /// The line that population files of `coding` start with: none for the design's.
    static std::string noteFor(SmartBug::ReceptorCoding coding);

    /// Whether a run with `coding` can go on from the population file at `path`; if not, why, in
    /// one line. A file that cannot be read passes here: its loading says why.
    static Result<> agree(const std::string& path, SmartBug::ReceptorCoding coding);
};
