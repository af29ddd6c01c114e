#include "actors/Hazard.hpp"

#include "actors/Geometry.hpp"
#include "actors/Origin.hpp"
#include "actors/SmartBug.hpp"
#include "app/World.hpp"

#include <SFML/Graphics/CircleShape.hpp>

namespace {
constexpr std::size_t reachPointCount = 30;
const sf::Color reachFill(255, 223, 0, 16);
const sf::Color reachOutline(223, 223, 0, 255);
constexpr float reachOutlineThickness = 2.0f;
}

const sf::Texture* Hazard::hazardTexture = nullptr;

Hazard::Hazard(double drainRate)
    : drainRate(drainRate)
{
    showCentred(sprite, hazardTexture);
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
    World& world = *theWorld;
    const double drain = seconds * drainRate;
    const auto drainWithinReach = [&](SmartBug& bug) {
        if (distance(&bug, *this) < reach)
            bug.energy -= drain;
    };
    // In a world step the index names the few ladybugs that can be within reach; one ladybug's
    // drains still come in hazard order, each at its hazard's turn.
    if (world.fieldIndex.bugsIndexed()) {
        world.fieldIndex.forEachBugNear(sprite.getPosition(), drainWithinReach);
        return;
    }
    for (const ActorId id : world.bugIds)
        drainWithinReach(static_cast<SmartBug&>(*world.actors.find(id)));
}
