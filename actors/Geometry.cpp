#include "actors/Geometry.hpp"

#include <cmath>

double distance(const Actor* target, const Actor& from)
{
    if (!target)
        return -1.0;
    const sf::Vector2f to = target->sprite.getPosition();
    const sf::Vector2f at = from.sprite.getPosition();
    const double dy = static_cast<double>(to.y) - at.y;
    const double dx = static_cast<double>(to.x) - at.x;
    return std::sqrt(dy * dy + dx * dx);
}

double bearing(const Actor* target, const Actor& from)
{
    if (!target)
        return -1.0;
    const double d = distance(target, from);
    if (!(d > 0.0))
        return currentHeading(from);
    const sf::Vector2f to = target->sprite.getPosition();
    const sf::Vector2f at = from.sprite.getPosition();
    const double a = std::acos((static_cast<double>(to.x) - at.x) / d) * 180.0 / roughPi;
    return at.y > to.y ? 360.0 - a : a;
}

float currentHeading(const Actor& actor)
{
    float rotation = actor.sprite.getRotation();
    while (rotation < 0.0f)
        rotation += 360.0f;
    while (rotation > 360.0f)
        rotation -= 360.0f;
    return rotation;
}
