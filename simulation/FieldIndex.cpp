#include "simulation/FieldIndex.hpp"

#include "actors/Geometry.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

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

void FieldIndex::indexBugs(const std::vector<SmartBug*>& ladybugs, const std::vector<Hazard*>& hazardList,
    sf::Vector2u field, float dt)
{
    bugsReady = false;
    const bool crowded = ladybugs.size() >= minIndexedBugs && hazardList.size() >= minHazardsForBugIndex;
    if (hazardList.empty() || !std::isfinite(dt) || !wanted(use, crowded))
        return;
    // The index is asked about the hazards' positions, which must suit it.
    for (const Hazard* hazard : hazardList) {
        if (!SpatialGrid::accepts(hazard->position))
            return;
    }
    bugs = &ladybugs;
    bugPoints.clear();
    for (const SmartBug* bug : ladybugs)
        bugPoints.push_back(bug->position);
    const double reach = Hazard::reach + SmartBug::topSpeed * std::fabs(static_cast<double>(dt)) * moveShare + moveSlack;
    bugReach = static_cast<float>(reach);
    bugsReady = bugGrid.build(bugPoints, static_cast<float>(field.x), static_cast<float>(field.y),
        bugCellShare * static_cast<float>(Hazard::reach));
}

void FieldIndex::indexTargets(const std::vector<Food*>& foodList, const std::vector<Hazard*>& hazardList,
    sf::Vector2u field)
{
    foodReady = false;
    hazardsReady = false;
    const float width = static_cast<float>(field.x);
    const float height = static_cast<float>(field.y);

    // Every ladybug asks for its targets: the items and their positions are read once for all.
    food.clear();
    foodPoints.clear();
    for (Food* item : foodList) {
        if (item->eaten)
            continue;
        food.push_back(item);
        foodPoints.push_back(item->position);
    }
    hazards = hazardList;
    hazardPoints.clear();
    for (const Hazard* hazard : hazardList)
        hazardPoints.push_back(hazard->position);
    // A scan looks at every item, eaten or not: the whole list decides.
    if (wanted(use, foodList.size() >= minIndexedFood))
        foodReady = foodGrid.build(foodPoints, width, height, itemCell(field, food.size()));
    if (wanted(use, hazardList.size() >= minIndexedHazards))
        hazardsReady = hazardGrid.build(hazardPoints, width, height, itemCell(field, hazards.size()));
    targetsReady = true;
}

FieldIndex::Closest FieldIndex::scanNearest(const std::vector<sf::Vector2f>& items, sf::Vector2f at)
{
    // A scan over the same items in the same order: float distances, ties to the earlier.
    int nearest = -1;
    float nearestDistance = 0.0f;
    float runnerUp = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float d = floatDistance(items[i], at);
        if (nearest < 0 || d < nearestDistance) {
            if (nearest >= 0)
                runnerUp = nearestDistance;
            nearest = static_cast<int>(i);
            nearestDistance = d;
        } else if (d < runnerUp) {
            runnerUp = d;
        }
    }
    return {nearest, runnerUp};
}

FieldIndex::Closest FieldIndex::closest(const SpatialGrid& grid, bool gridReady,
    const std::vector<sf::Vector2f>& points, sf::Vector2f at)
{
    return gridReady && SpatialGrid::accepts(at) ? grid.nearestAndRunnerUp(at) : scanNearest(points, at);
}

Food* FieldIndex::nearestFood(sf::Vector2f at) const
{
    assert(targetsReady);
    const int i = foodReady && SpatialGrid::accepts(at) ? foodGrid.nearest(at) : scanNearest(foodPoints, at).nearest;
    return i < 0 ? nullptr : food[static_cast<std::size_t>(i)];
}

Hazard* FieldIndex::nearestHazard(sf::Vector2f at) const
{
    assert(targetsReady);
    const int i =
        hazardsReady && SpatialGrid::accepts(at) ? hazardGrid.nearest(at) : scanNearest(hazardPoints, at).nearest;
    return i < 0 ? nullptr : hazards[static_cast<std::size_t>(i)];
}

FieldIndex::Closest FieldIndex::closestFood(sf::Vector2f at) const
{
    assert(targetsReady);
    return closest(foodGrid, foodReady, foodPoints, at);
}

FieldIndex::Closest FieldIndex::closestHazard(sf::Vector2f at) const
{
    assert(targetsReady);
    return closest(hazardGrid, hazardsReady, hazardPoints, at);
}
