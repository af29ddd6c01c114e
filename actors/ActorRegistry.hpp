#pragma once

#include "actors/Actor.hpp"

#include <map>
#include <memory>
#include <vector>

/// Owns actors under ids in creation order.
class ActorRegistry {
public:
    /// The id the next added actor gets.
    ActorId nextId = 0;
    /// The registered actors; changed only through `add` and `remove`.
    std::map<ActorId, std::unique_ptr<Actor>> entries;

    /// Registers the actor under the next id, which it keeps in `Actor::id`, and returns the id.
    ActorId add(std::unique_ptr<Actor> actor);

    /// Destroys the actor with the id; false when there is none.
    bool remove(ActorId id);

    /// The actor with the id, or null.
    Actor* find(ActorId id) const { return id < byId.size() ? byId[id] : nullptr; }

    /// The id of a registered actor.
    ActorId idOf(const Actor* actor) const;

    /// Updates every actor, visible or not, in ascending id order.
    void updateAll(float seconds) const;

private:
    // The actors of `entries` by id (null once removed): ids are dense, so `find`, which the world
    // step asks several times per ladybug, needs no search of the tree.
    std::vector<Actor*> byId;
};
