#pragma once

#include <iosfwd>
#include <optional>
#include <string>

/// The console dialogues that ask for a population file's name.
class PopulationDialogue {
public:
    enum class Kind { Save, Load };

    /// Writes the prompt and reads one word (what follows it on the line stays for the next
    /// prompt). None when the word is "abort"; an empty word at the end of the input.
    static std::optional<std::string> askFileName(Kind kind, std::istream& in, std::ostream& out);
};
