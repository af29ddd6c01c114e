#pragma once

#include <cstddef>

/// Fixed settings of the simulation.
namespace settings {

/// Name of the automatic save, in the program's folder.
constexpr const char* autoSaveName = "auto.txt";
/// Every this many generations the population is saved automatically and reported.
constexpr int autoSaveInterval = 50;

constexpr int initialFoodCount = 5;
constexpr int initialBugPairs = 10;

/// Lower limits of the remove commands.
constexpr std::size_t minFoodCount = 5;
constexpr std::size_t minBugCount = 20;

/// Energy per second a new hazard drains.
constexpr double hazardDrainRate = 10.0;

/// Seconds of world time in one step of a run that keeps no pace with a clock: the lab's
/// default, the window's fast-forward (`max`) and its single step. Short enough that a ladybug
/// at full speed never passes its food between two looks at it.
constexpr float fixedStep = 1.0f / 60.0f;

/// Placement tries before giving up on a point that keeps away from hazards or food.
constexpr int placementTries = 1000;

} // namespace settings
