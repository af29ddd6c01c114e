/*
 * Finds the items that stayed put by walking the last and the new id lists side by side, then
 * stores the new list for the next comparison.
 */
#include "simulation/ItemChanges.hpp"

#include <algorithm>

namespace {
bool ascending(const std::vector<ActorId>& ids)
{
    return std::adjacent_find(ids.begin(), ids.end(), [](ActorId a, ActorId b) { return a >= b; }) == ids.end();
}
}

void ItemChanges::compareIds(const std::vector<sf::Vector2f>& points)
{
    carriedTo.assign(lastIds.size(), -1);
    arrivals.clear();
    const bool ordered = ascending(ids) && ascending(lastIds);
    std::size_t before = 0;
    for (std::size_t now = 0; now < ids.size(); ++now) {
        // Last ids 1, 3, 5 against 3, 5, 6: 1 is skipped, unmoved 3 and 5 carry to places 0 and 1,
        // and 6 arrives.
        while (ordered && before < lastIds.size() && lastIds[before] < ids[now])
            ++before;
        // An exact comparison: a position that is not a number is never the same, and moves.
        if (ordered && before < lastIds.size() && lastIds[before] == ids[now] && lastPoints[before] == points[now])
            carriedTo[before] = static_cast<int>(now);
        else
            arrivals.push_back(static_cast<int>(now));
    }
    lastIds.swap(ids);
    lastPoints = points;
}

void ItemChanges::forget()
{
    lastIds.clear();
    lastPoints.clear();
}
