#pragma once

#include "actors/Actor.hpp"

#include <SFML/System/Vector2.hpp>

#include <vector>

/// How a list of field items with their positions changed since the last look at it: which items
/// of the last list are still there, unmoved, and at which place, and which items of the new list
/// are new or moved. Items are told apart by id; the lists are in ascending id order, as the
/// simulation keeps them (a list out of that order counts as all new).
class ItemChanges {
public:
    /// Compares `items`, at `points`, with the list of the last call (none before the first) and
    /// keeps them for the next.
    template <typename Item>
    void compare(const std::vector<Item*>& items, const std::vector<sf::Vector2f>& points)
    {
        ids.clear();
        for (const Item* item : items)
            ids.push_back(item->id);
        compareIds(points);
    }

    /// The place in the new list of the item at place `before` of the last, when it is there,
    /// unmoved; -1 when it has gone or moved.
    int carried(int before) const
    {
        return before >= 0 && static_cast<std::size_t>(before) < carriedTo.size()
            ? carriedTo[static_cast<std::size_t>(before)] : -1;
    }

    /// The places in the new list of the items that are new or moved, in list order.
    const std::vector<int>& arrived() const { return arrivals; }

    /// Has the next `compare` count every item as new.
    void forget();

private:
    void compareIds(const std::vector<sf::Vector2f>& points);

    std::vector<ActorId> ids;
    std::vector<ActorId> lastIds;
    std::vector<sf::Vector2f> lastPoints;
    std::vector<int> carriedTo;
    std::vector<int> arrivals;
};
