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

/// The arctangent in radians of `t`, 0 ≤ t ≤ 1, by a polynomial of degree 15 instead of the
/// library's: within 4e-8 of it.
inline double polynomialArctangent(double t)
{
    const double t2 = t * t;
    return t
        * (0.9999993329
            + t2
                * (-0.3332985605
                    + t2
                        * (0.1994653599
                            + t2
                                * (-0.1390853351
                                    + t2 * (0.0964200441 + t2 * (-0.0559098861 + t2 * (0.0218612288 + t2 * -0.0040540580)))))));
}

/// `bearingBetween` in the fast maths: the same direction in the same degrees, from the angle
/// of the offset by `polynomialArctangent` instead of acos of its cosine, so within 3e-6
/// degrees of it; `facing` when the two positions are one.
inline double fastBearingBetween(sf::Vector2f to, sf::Vector2f at, float facing)
{
    constexpr double pi = 3.141592653589793;
    const double along = static_cast<double>(to.x) - at.x;
    const double across = std::fabs(static_cast<double>(to.y) - at.y);
    const double alongSize = std::fabs(along);
    if (across == 0.0 && alongSize == 0.0)
        return facing;
    // The angle from +x in 0..π, from the ratio of the smaller side to the larger, which the
    // polynomial takes.
    const bool steep = across > alongSize;
    double angle = polynomialArctangent(steep ? alongSize / across : across / alongSize);
    if (steep)
        angle = pi / 2.0 - angle;
    if (along < 0.0)
        angle = pi - angle;
    const double a = angle * 180.0 / roughPi;
    return at.y > to.y ? 360.0 - a : a;
}

/// The unit vector along a heading in degrees, (cos, sin) of degrees × 3.142 / 180 as the move
/// takes them, by polynomials instead of the library's cos and sin: within 2e-9 of them.
inline sf::Vector2<double> fastHeadingVector(double degrees)
{
    constexpr double quarterTurn = 3.141592653589793 / 2.0;
    const double radians = degrees * roughPi / 180.0;
    // The nearest whole quarter turn taken off leaves at most an eighth of a turn, where the
    // Taylor series to the 9th and 10th powers are within 2e-9.
    const double quarters = radians / quarterTurn;
    const int whole = static_cast<int>(quarters + (quarters < 0.0 ? -0.5 : 0.5));
    const double r = radians - whole * quarterTurn;
    const double r2 = r * r;
    const double sine = r * (1.0 + r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880)))));
    const double cosine
        = 1.0 + r2 * (-1.0 / 2 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800)))));
    switch (whole & 3) {
    case 0:
        return {cosine, sine};
    case 1:
        return {-sine, cosine};
    case 2:
        return {-cosine, -sine};
    default:
        return {sine, -cosine};
    }
}

/// Distance in pixels between the positions of `target` and `from`; −1 when there is no target.
double distance(const Actor* target, const Actor& from);

/// Direction of `target` seen from `from`, in degrees 0..360 clockwise from +x; −1 when there is
/// no target; `from`'s own heading when the two stand at the same point.
double bearing(const Actor* target, const Actor& from);

/// The actor's rotation (not its `heading`) brought into 0..360.
float currentHeading(const Actor& actor);
