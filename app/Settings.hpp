#pragma once

#include "simulation/Settings.hpp"

/// Fixed settings of the program, beside the simulation's.
namespace settings {

constexpr const char* windowTitle = "Vivarium 0.2";
/// The help page, beside the executable, opened in the default browser.
constexpr const char* helpPage = "help.html";

/// Width of each toolbar column: its pictures are 70 px square.
constexpr float toolbarWidth = 70.0f;
/// Room between a panel and the toolbar column or the window edge beside it.
constexpr float panelMargin = 10.0f;

} // namespace settings
