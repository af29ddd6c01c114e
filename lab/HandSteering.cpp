#include "lab/HandSteering.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
/// A hazard's side of the target: the target lies within this many degrees of the hazard's
/// direction, the hazard stands in the way.
constexpr double blockingAngle = 90.0;
/// Around a hazard at the margin's edge the ladybug heads along the tangent (90 degrees off the
/// hazard); nearer, it turns further outwards, straight away at the hazard's centre.
constexpr double tangent = 90.0;

/// Degrees brought into -180..180.
double wrapped(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180.0)
        degrees -= 360.0;
    else if (degrees < -180.0)
        degrees += 360.0;
    return degrees;
}
}

HandSteering::HandSteering(double fullTurn)
    : fullTurn(fullTurn)
{
    assert(fullTurn > 0.0);
}

HandSteering HandSteering::avoiding(double margin, double fullTurn)
{
    HandSteering steering(fullTurn);
    steering.keepOff = margin;
    return steering;
}

double HandSteering::towards(double bearing) const
{
    return std::clamp(bearing / fullTurn, -1.0, 1.0);
}

double HandSteering::steer(const Sensed& sensed) const
{
    // A hazard beyond the food, or outside the margin, does not change the way to the food.
    if (keepOff && sensed.hazardBearing && sensed.hazardDistance < *keepOff
        && sensed.hazardDistance < sensed.targetDistance) {
        const double hazard = *sensed.hazardBearing;
        const double apart = wrapped(sensed.targetBearing - hazard);
        if (std::fabs(apart) < blockingAngle) {
            // Around the side the food lies on.
            const double side = apart >= 0.0 ? 1.0 : -1.0;
            const double outwards = tangent * (1.0 - sensed.hazardDistance / *keepOff);
            return towards(wrapped(hazard + side * (tangent + outwards)));
        }
    }
    return towards(sensed.targetBearing);
}
