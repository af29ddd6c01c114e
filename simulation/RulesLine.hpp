#pragma once

#include "platform/Result.hpp"
#include "simulation/Rules.hpp"

#include <optional>
#include <string>
#include <string_view>

/// The line that a population file bred under other rules than the program's starts with: the
/// rules that change what the genes mean or what they do (the receptor coding, the hazard rules
/// and the fast maths) and, beside them, the breeding rates it was bred at, written as the options
/// of the program and the lab that set them. A population of the design's coding, hazard rules,
/// maths and search has no line, whatever its rates: it is the design's file. The population file's reader skips the line.
class RulesLine {
public:
    /// The line of populations bred with the linear receptor coding and otherwise the program's
    /// rules, as the lab has always written it.
    static constexpr std::string_view linearNote = "Receptor coding: linear (vivarium-lab --receptors linear)";
    /// What every other rules line starts with.
    static constexpr std::string_view prefix = "Rules:";

    /// The options that set the coding, hazard rules and maths of `rules` where they differ from
    /// the program's, such as "--receptors linear --hazard-sense 200 --fast-math"; empty for the
    /// program's.
    static std::string options(const Rules& rules);

    /// The options that set the breeding rates of `rules` where they differ from the program's
    /// starting rates, such as "--mutation 0.005 --elitism 0.8".
    static std::string rateOptions(const Rules& rules);

    /// The first line of a population file bred under `rules`; empty for the program's coding,
    /// hazard rules and maths.
    static std::string of(const Rules& rules);

    /// `base` with the coding, hazard rules and maths of a file whose first line is `firstLine`: those
    /// of the line when it is a rules line, else the program's; and with the rates the line
    /// names, if any. A rules line that does not read is refused with one line saying why.
    static Result<Rules> read(std::string_view firstLine, Rules base);
};
