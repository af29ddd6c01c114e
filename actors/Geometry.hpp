#pragma once

#include "actors/Actor.hpp"

/// Conversions between degrees and radians use this constant, not π, wherever the ladybugs
/// steer or measure a direction.
constexpr double roughPi = 3.142;

/// Distance in pixels between the positions of `target` and `from`; −1 when there is no target.
double distance(const Actor* target, const Actor& from);

/// Direction of `target` seen from `from`, in degrees 0..360 clockwise from +x; −1 when there is
/// no target; `from`'s own heading when the two stand at the same point.
double bearing(const Actor* target, const Actor& from);

/// The sprite's rotation brought into 0..360.
float currentHeading(const Actor& actor);
