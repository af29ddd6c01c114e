#pragma once

#include <iosfwd>

/// The program's console: where its dialogues read the user's answers, where they and the
/// automatic saves' reports write, and where its failure lines go. The streams outlive the program.
struct ProgramConsole {
    /// What the console dialogues read.
    std::istream& input;
    /// The dialogues' prompts and the console reports.
    std::ostream& output;
    /// One line for each failure.
    std::ostream& errors;
};
