#pragma once

#include <iosfwd>
#include <optional>
#include <string>

/// The console dialogues that ask for a population file's name.
class PopulationDialogue {
public:
    enum class Kind { Save, Load };

    /// The text that asks for the file name, ending with the ">" that the answer follows.
    static const char* prompt(Kind kind);

    /// The answer that cancels a dialogue instead of naming a file.
    static constexpr const char* abortWord = "abort";

    /// Writes the prompt and reads one word, then drops the rest of its line, so that the next
    /// prompt waits for a new answer; when the line held more words, says on `out` which name is
    /// used. None when the word is "abort"; an empty word at the end of the input.
    static std::optional<std::string> askFileName(Kind kind, std::istream& in, std::ostream& out);
};
