#include "actors/Actor.hpp"

#include <cmath>

void Actor::setRotation(float degrees)
{
    // The remainder is worked out in double and rounded to float, and −1e-8 comes out as 360
    // exactly: the ladybugs' bearings read the rotation, so it must be these bits.
    turned = static_cast<float>(std::fmod(degrees, 360));
    if (turned < 0)
        turned += 360.f;
}

void Actor::update(float)
{
}
