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

/// Placement tries before giving up on a point that keeps away from hazards or food.
constexpr int placementTries = 1000;

} // namespace settings
