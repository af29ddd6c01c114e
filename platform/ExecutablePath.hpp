#pragma once

#include <string>

/// The folder of the running executable with "/" separators and a trailing "/", where the
/// program finds its pictures and keeps its population files; empty when the system cannot tell.
std::string executableDirectory();

/// The folder part of an executable's path: the text up to and including the last "/". A
/// backslash is part of a name here, not a separator. A path without any "/" gives an empty string.
std::string directoryOfPath(std::string path);
