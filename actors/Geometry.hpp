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

/// Distance between two positions as the nearest-item queries measure it: in float throughout
/// (each square, their sum and the root rounded to float).
inline float floatDistance(sf::Vector2f to, sf::Vector2f from)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dx2 = dx * dx;
    const float dy2 = dy * dy;
    const float sum = dx2 + dy2;
    return std::sqrt(sum);
}

/// Direction of the position `to` seen from `at`, in degrees 0..360 clockwise from +x, given
/// their distance `d`; `facing`, the heading of whatever stands at `at`, when `d` is not above 0.
inline double bearingBetween(sf::Vector2f to, sf::Vector2f at, double d, float facing)
{
    if (!(d > 0.0))
        return facing;
    const double a = std::acos((static_cast<double>(to.x) - at.x) / d) * 180.0 / roughPi;
    return at.y > to.y ? 360.0 - a : a;
}

/// Distance in pixels between the positions of `target` and `from`; −1 when there is no target.
double distance(const Actor* target, const Actor& from);

/// Direction of `target` seen from `from`, in degrees 0..360 clockwise from +x; −1 when there is
/// no target; `from`'s own heading when the two stand at the same point.
double bearing(const Actor* target, const Actor& from);

/// The actor's rotation (not its `heading`) brought into 0..360.
float currentHeading(const Actor& actor);
