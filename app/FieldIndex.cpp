#include "app/FieldIndex.hpp"

#include "app/World.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Below these counts a scan is about as quick as building and asking an index, as measured on
// the program's field.
constexpr std::size_t minIndexedFood = 32;
constexpr std::size_t minIndexedHazards = 16;
constexpr std::size_t minIndexedBugs = 64;
constexpr std::size_t minHazardsForBugIndex = 2;

/// Cells about as large as the square that each item would have to itself: about one item each.
constexpr float cellsPerItemSide = 1.0f;
/// Bug cells are half a hazard's reach: a reach query looks at a few small cells.
constexpr float bugCellShare = 0.5f;
/// A ladybug moves at most topSpeed × dt in its update; the float roundings of the move and of
/// the position add less than this share and this many pixels to it.
constexpr double moveShare = 1.001;
constexpr double moveSlack = 1.0;

bool wanted(FieldIndex::Use use, bool crowded)
{
    return use == FieldIndex::Use::Always || (use == FieldIndex::Use::Automatic && crowded);
}

float itemCell(sf::Vector2u field, std::size_t count)
{
    const float area = static_cast<float>(field.x) * static_cast<float>(field.y);
    return cellsPerItemSide * std::sqrt(area / static_cast<float>(std::max<std::size_t>(count, 1)));
}
}

void FieldIndex::indexBugs(const World& world, float dt)
{
    bugsReady = false;
    const bool crowded = world.bugIds.size() >= minIndexedBugs && world.hazardIds.size() >= minHazardsForBugIndex;
    if (world.hazardIds.empty() || !std::isfinite(dt) || !wanted(use, crowded))
        return;
    // The index is asked about the hazards' positions, which must suit it.
    for (const ActorId id : world.hazardIds) {
        if (!SpatialGrid::accepts(world.hazard(id).sprite.getPosition()))
            return;
    }
    bugs.clear();
    points.clear();
    world.forEachBug([this](SmartBug& bug) {
        bugs.push_back(&bug);
        points.push_back(bug.sprite.getPosition());
    });
    const double reach = Hazard::reach + SmartBug::topSpeed * std::fabs(static_cast<double>(dt)) * moveShare + moveSlack;
    bugReach = static_cast<float>(reach);
    const sf::Vector2u field = world.fieldSize();
    bugsReady = bugGrid.build(points, static_cast<float>(field.x), static_cast<float>(field.y),
        bugCellShare * static_cast<float>(Hazard::reach));
}

void FieldIndex::indexTargets(const World& world)
{
    foodReady = false;
    hazardsReady = false;
    const sf::Vector2u field = world.fieldSize();
    const float width = static_cast<float>(field.x);
    const float height = static_cast<float>(field.y);

    // A scan looks at every item, eaten or not: the whole list decides.
    if (wanted(use, world.foodIds.size() >= minIndexedFood)) {
        food.clear();
        points.clear();
        world.forEachFood([this](Food& item) {
            if (item.eaten)
                return;
            food.push_back(&item);
            points.push_back(item.sprite.getPosition());
        });
        foodReady = foodGrid.build(points, width, height, itemCell(field, food.size()));
    }

    if (!wanted(use, world.hazardIds.size() >= minIndexedHazards))
        return;
    hazards.clear();
    points.clear();
    world.forEachHazard([this](Hazard& hazard) {
        hazards.push_back(&hazard);
        points.push_back(hazard.sprite.getPosition());
    });
    hazardsReady = hazardGrid.build(points, width, height, itemCell(field, hazards.size()));
}

Food* FieldIndex::nearestFood(const World& world, const Actor& actor) const
{
    const sf::Vector2f at = actor.sprite.getPosition();
    if (!foodReady || !SpatialGrid::accepts(at))
        return world.nearestFood(actor);
    const int i = foodGrid.nearest(at);
    return i < 0 ? nullptr : food[static_cast<std::size_t>(i)];
}

Hazard* FieldIndex::nearestHazard(const World& world, const Actor& actor) const
{
    const sf::Vector2f at = actor.sprite.getPosition();
    if (!hazardsReady || !SpatialGrid::accepts(at))
        return world.nearestHazard(actor);
    const int i = hazardGrid.nearest(at);
    return i < 0 ? nullptr : hazards[static_cast<std::size_t>(i)];
}
