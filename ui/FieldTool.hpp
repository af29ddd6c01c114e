#pragma once

#include <array>

/// What a left click on the field does: open the inspector on a ladybug (as the program always
/// has), put a food item or a hazard there, drag the food item or hazard under the pointer, or
/// remove it. Chosen in the settings window; a held modifier key picks one for a click.
enum class FieldTool { Inspect, Food, Hazard, Move, Remove };

/// The tools' names as the settings window lists them, in the order of `FieldTool`.
constexpr std::array<const char*, 5> fieldToolNames{"inspect a ladybug", "put food", "put a hazard",
                                                   "drag food or a hazard", "remove food or a hazard"};
