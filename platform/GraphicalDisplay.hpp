#pragma once

#include "platform/Result.hpp"

/// Whether the program can open a window on the X display that DISPLAY names; if not, why, in a
/// few words for the user. Tries a connection and closes it again; what the X libraries would
/// write on standard error about a refusal becomes part of the answer instead.
Result<> checkGraphicalDisplay();
