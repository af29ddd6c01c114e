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
constexpr const char* blanks = " \t\r\v\f";

}

const char* PopulationDialogue::prompt(Kind kind)
{
    return kind == Kind::Save ? savePrompt : loadPrompt;
}

std::optional<std::string> PopulationDialogue::askFileName(Kind kind, std::istream& in, std::ostream& out)
{
    // The prompt has no line end to push it out, and the read below blocks: flush it by hand.
    out << prompt(kind) << std::flush;

    std::string word;
    in >> word;
    // Words left on the line would answer the next prompt at once, without the user seeing it.
    std::string rest;
    std::getline(in, rest);
    if (word == abortWord)
        return std::nullopt;
    if (rest.find_first_not_of(blanks) != std::string::npos)
        out << "Only the first word counts: the file name is '" << word << "'.\n" << std::flush;
    return word;
}
