#pragma once

#include "options/ProgramOptions.hpp"

#include <iosfwd>

/// How the program is asked to start: its parsed command line and what `main` made of it.
struct ProgramStart {
    /// The world's start: its seed, crowd, rules, respawning, hazards, speed and population file.
    /// The population file must load (main checks it before the window opens).
    ProgramOptions options;
    /// Where a CSV row of each generation's figures goes as the generation ends; null for none.
    /// It outlives the program.
    std::ostream* csv = nullptr;
    /// Save and load ask in a box inside the window instead of on the console: for a program
    /// started without a terminal, whose console nobody sees.
    bool dialoguesInWindow = false;
    /// The user's very first start: a line points to the keys for a while.
    bool firstStart = false;
};
