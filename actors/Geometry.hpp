#pragma once

#include "actors/Actor.hpp"

#include <SFML/System/Vector2.hpp>

#include <cmath>

/// Conversions between degrees and radians use this constant, not π, wherever the ladybugs
/// steer or measure a direction.
constexpr double roughPi = 3.142;

/// Distance in pixels between the positions `to` and `at`, measured in double.
inline double distanceBetween(sf::Vector2f to, sf::Vector2f at)
{
    const double dy = static_cast<double>(to.y) - at.y;
    const double dx = static_cast<double>(to.x) - at.x;
    return std::sqrt(dy * dy + dx * dx);
}

/// Direction of the position `to` seen from `at`, in degrees 0..360 clockwise from +x, given
/// their distance `d`, which must be above 0.
inline double bearingBetween(sf::Vector2f to, sf::Vector2f at, double d)
{
    const double a = std::acos((static_cast<double>(to.x) - at.x) / d) * 180.0 / roughPi;
    return at.y > to.y ? 360.0 - a : a;
}

/// Distance in pixels between the positions of `target` and `from`; −1 when there is no target.
double distance(const Actor* target, const Actor& from);

/// Direction of `target` seen from `from`, in degrees 0..360 clockwise from +x; −1 when there is
/// no target; `from`'s own heading when the two stand at the same point.
double bearing(const Actor* target, const Actor& from);

/// The sprite's rotation brought into 0..360.
float currentHeading(const Actor& actor);
