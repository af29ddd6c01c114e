#include "app/World.hpp"

#include "actors/Geometry.hpp"
#include "app/Settings.hpp"
#include "platform/Random.hpp"

#include <algorithm>
#include <cmath>

namespace {
/// The placement area leaves margins of 10 % of the width left and right and 15 % of the
/// height above and below.
constexpr double areaWidth = 0.8;
constexpr double areaHeight = 0.7;
constexpr double areaLeft = 0.1;
constexpr double areaTop = 0.15;

const sf::Color opaque(255, 255, 255, 255);
/// Non-elite ladybugs are drawn at one fifth opacity.
const sf::Color faint(255, 255, 255, 51);

struct PlacementArea {
    unsigned xStart;
    unsigned yStart;
    unsigned xSpan;
    unsigned ySpan;
};

PlacementArea placementArea(sf::Vector2u size)
{
    const auto part = [](unsigned length, double share) {
        return static_cast<unsigned>(static_cast<double>(length) * share);
    };
    // A span of at least 1 keeps the remainders defined in a field too small to have an area.
    return {part(size.x, areaLeft), part(size.y, areaTop), std::max(1u, part(size.x, areaWidth)),
            std::max(1u, part(size.y, areaHeight))};
}

/// Moves the actor to a random point of the area, x drawn first.
void moveToRandomPoint(Actor& actor, const PlacementArea& area)
{
    const unsigned x = area.xStart + static_cast<unsigned>(Random::draw()) % area.xSpan;
    const unsigned y = area.yStart + static_cast<unsigned>(Random::draw()) % area.ySpan;
    actor.sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
}

/// Keeps the nearest to `from` of the items it is offered (float distances; ties to the earlier
/// offered).
template <typename Item>
class Nearest {
public:
    explicit Nearest(sf::Vector2f from)
        : from(from)
    {
    }

    void offer(Item& item)
    {
        const float d = floatDistance(item.sprite.getPosition(), from);
        if (!nearest || d < nearestDistance) {
            nearest = &item;
            nearestDistance = d;
        }
    }

    Item* nearest = nullptr;

private:
    sf::Vector2f from;
    float nearestDistance = 0.0f;
};
}

sf::Vector2f World::randomFieldPoint() const
{
    const sf::Vector2u size = fieldSize();
    const unsigned x = static_cast<unsigned>(Random::draw()) % size.x;
    const unsigned y = static_cast<unsigned>(Random::draw()) % size.y;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void World::respawn(Food& item)
{
    placeFood(item);
    item.visible = true;
    item.eaten = false;
}

void World::placeFood(Food& item)
{
    const PlacementArea area = placementArea(fieldSize());
    if (hazardIds.empty()) {
        moveToRandomPoint(item, area);
        return;
    }
    // Hazards may cover the whole area: after the tries the item keeps the last point drawn.
    for (int tries = 0; tries < settings::placementTries; ++tries) {
        moveToRandomPoint(item, area);
        if (distance(nearestHazard(item), item) > Hazard::reach)
            return;
    }
}

void World::placeBug(SmartBug& bug)
{
    const PlacementArea area = placementArea(fieldSize());
    for (int tries = 0; tries < settings::placementTries; ++tries) {
        moveToRandomPoint(bug, area);
        bug.target = nearestFood(bug);
        // With no uneaten food there is nothing to keep away from: one point is as good as any.
        if (!bug.target || distance(bug.target, bug) > SmartBug::eatRadius)
            return;
    }
}

void World::addBugs(int pairs)
{
    if (2 * pairs <= 0)
        return;
    for (int i = 0; i < 2 * pairs; ++i) {
        auto bug = std::make_unique<SmartBug>();
        placeBug(*bug);
        bug->energy = fieldDiagonal();
        population.push_back(bug.get());
        bugIds.push_back(actors.add(std::move(bug)));
    }
}

void World::addHazard()
{
    auto hazard = std::make_unique<Hazard>(settings::hazardDrainRate);
    hazard->field = this;
    hazard->sprite.setPosition(randomFieldPoint());
    hazardIds.push_back(actors.add(std::move(hazard)));
}

void World::colourElite()
{
    const std::size_t n = population.size();
    const std::size_t k = eliteSize();
    for (std::size_t i = 0; i < n; ++i)
        bugOf(population[i]).sprite.setColor(i < k ? opaque : faint);
}

Food* World::nearestFood(const Actor& actor) const
{
    Nearest<Food> food(actor.sprite.getPosition());
    forEachFood([&food](Food& item) {
        if (!item.eaten)
            food.offer(item);
    });
    return food.nearest;
}

Hazard* World::nearestHazard(const Actor& actor) const
{
    Nearest<Hazard> hazard(actor.sprite.getPosition());
    forEachHazard([&hazard](Hazard& item) { hazard.offer(item); });
    return hazard.nearest;
}
