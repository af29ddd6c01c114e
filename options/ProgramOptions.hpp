#pragma once

#include "options/StartOptions.hpp"
#include "platform/Result.hpp"

#include <string>
#include <vector>

/// How the window program is asked to start, from its command line: the lab's options of a
/// world's start, a population file and the speed of time. Without any, the program starts as it
/// always has.
struct ProgramOptions : StartOptions {
    /// The population file to start from, by any path; empty for random genes.
    std::string file;
    /// The speed of time: 1, 2, 4, 8 or 16.
    int speed = 1;
    /// `--speed max`: the world as fast as the machine runs it, `speed` left at 1 for when the
    /// user leaves it.
    bool maxSpeed = false;
    /// Per-generation statistics (CSV), a row as each generation ends; empty for none.
    std::string csv;
    /// A video of the window, recorded from the start; empty for none.
    std::string record;
    bool help = false;
    bool version = false;

    /// The options for the arguments after the program's name, or an error: one line naming the
    /// option and what it takes, ending with "(see --help)".
    static Result<ProgramOptions> parse(const std::vector<std::string>& arguments);

    /// The text of --help.
    static std::string usage();
    /// The text of --version.
    static std::string versionText();
};
