#pragma once

#include <string>

/// Why the program could not open a window on the X display that DISPLAY names, in a few words
/// for the user, or an empty string when the display takes clients. Tries a connection and closes
/// it again; what the X libraries would write on standard error about a refusal becomes part of
/// the answer instead.
std::string graphicalDisplayProblem();
