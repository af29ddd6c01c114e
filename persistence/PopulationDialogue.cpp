#include "persistence/PopulationDialogue.hpp"

#include <istream>
#include <ostream>

namespace {

constexpr const char* savePrompt =
    "---SAVING---\n"
    "Type the file name to save or 'abort' to cancel the operation\n"
    "WARNNING: files with the same name will be deleted!\n"
    ">";
constexpr const char* loadPrompt =
    "---LOADING---\n"
    "Type the file name to load or 'abort' to cancel the operation\n"
    ">";
constexpr const char* abortWord = "abort";

}

std::optional<std::string> PopulationDialogue::askFileName(Kind kind, std::istream& in, std::ostream& out)
{
    // The prompt has no line end to push it out, and the read below blocks: flush it by hand.
    out << (kind == Kind::Save ? savePrompt : loadPrompt) << std::flush;

    std::string word;
    in >> word;
    if (word == abortWord)
        return std::nullopt;
    return word;
}
