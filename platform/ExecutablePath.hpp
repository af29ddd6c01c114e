#pragma once

#include <string>

/// The folder of the running executable with "/" separators and a trailing "/", where the
/// program finds its pictures and keeps its population files; empty when the system cannot tell.
std::string executableDirectory();

/// The folder part of an executable's path: backslashes become "/", and the text is cut just
/// after the last "/". A path without any separator gives an empty string.
std::string directoryOfPath(std::string path);
