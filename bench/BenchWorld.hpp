#pragma once

#include "simulation/Simulation.hpp"

#include <cstdint>

/// The time step of every benchmarked step, in seconds: the lab's default.
constexpr float stepSeconds = 1.0f / 60.0f;

/// A seeded simulation for one benchmark, filled as vivarium-lab fills it (food, ladybugs, then
/// hazards).
class BenchWorld {
public:
    BenchWorld(int food, int ladybugs, int hazards, sf::Vector2u size = {1920, 1080}, std::uint32_t seed = 1);
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    Simulation world;
};
