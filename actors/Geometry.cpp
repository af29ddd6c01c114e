/*
 * Measures distance and direction between actors by passing their positions to the header's inline
 * formulas.
 */
#include "actors/Geometry.hpp"

double distance(const Actor* target, const Actor& from)
{
    if (!target)
        return -1.0;
    return distanceBetween(target->position, from.position);
}

double bearing(const Actor* target, const Actor& from)
{
    if (!target)
        return -1.0;
    return bearingBetween(target->position, from.position, distance(target, from),
        currentHeading(from));
}

float currentHeading(const Actor& actor)
{
    float rotation = actor.rotation();
    while (rotation < 0.0f)
        rotation += 360.0f;
    // Strictly above, so 360 stays 360, while 725 comes down to 5.
    while (rotation > 360.0f)
        rotation -= 360.0f;
    return rotation;
}
