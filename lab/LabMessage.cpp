/*
 * Words the lab's error lines and writes them; cannot only builds the text, which write can then
 * put out.
 */
#include "lab/LabMessage.hpp"

#include <ostream>

void LabMessage::write(std::ostream& err, std::string_view message)
{
    err << programName << ": " << message << std::endl;
}

std::string LabMessage::cannot(std::string_view what, std::string_view path, std::string_view reason)
{
    return "cannot " + std::string(what) + " '" + std::string(path) + "': " + std::string(reason);
}
