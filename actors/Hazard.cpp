#include "actors/Hazard.hpp"

#include "actors/Geometry.hpp"
#include "actors/Origin.hpp"
#include "actors/SmartBug.hpp"

#include <SFML/Graphics/CircleShape.hpp>

namespace {
constexpr std::size_t reachPointCount = 30;
const sf::Color reachFill(255, 223, 0, 16);
const sf::Color reachOutline(223, 223, 0, 255);
constexpr float reachOutlineThickness = 2.0f;
}

Hazard::Hazard(double drainRate, const sf::Texture* picture)
    : drainRate(drainRate)
{
    showCentred(sprite, picture);
}

void Hazard::draw(sf::RenderTarget& target)
{
    const float radius = static_cast<float>(reach);
    sf::CircleShape circle(radius, reachPointCount);
    circle.setFillColor(reachFill);
    circle.setOutlineColor(reachOutline);
    circle.setOutlineThickness(reachOutlineThickness);
    circle.setOrigin(radius, radius);
    circle.setPosition(sprite.getPosition());
    target.draw(circle);
    target.draw(sprite);
}

void Hazard::update(float seconds)
{
    if (!field)
        return;
    const double drain = seconds * drainRate;
    // One ladybug's drains come in hazard order, each at its hazard's turn, whatever order the
    // field names the ladybugs in.
    field->forEachLadybugNear(sprite.getPosition(), [&](SmartBug& bug) {
        if (distance(&bug, *this) < reach)
            bug.energy -= drain;
    });
}
