#pragma once

#include "simulation/Settings.hpp"

/// Fixed settings of the program, beside the simulation's.
namespace settings {

constexpr const char* windowTitle = "Vivarium 0.2";
/// The help page, beside the executable, opened in the default browser.
constexpr const char* helpPage = "help.html";

} // namespace settings
