#include "actors/ActorRegistry.hpp"

#include <cassert>

ActorId ActorRegistry::add(std::unique_ptr<Actor> actor)
{
    const ActorId id = nextId++;
    if (byId.size() <= id)
        byId.resize(static_cast<std::size_t>(id) + 1, nullptr);
    byId[id] = actor.get();
    actor->id = id;
    entries.emplace(id, std::move(actor));
    return id;
}

bool ActorRegistry::remove(ActorId id)
{
    if (id < byId.size())
        byId[id] = nullptr;
    return entries.erase(id) > 0;
}

ActorId ActorRegistry::idOf(const Actor* actor) const
{
    assert(actor && find(actor->id) == actor && "idOf asked for an actor that is not registered");
    return actor->id;
}

void ActorRegistry::updateAll(float seconds) const
{
    // The same order as the tree's, without walking it; by index, as an update may add actors.
    for (std::size_t id = 0; id < byId.size(); ++id) {
        if (Actor* actor = byId[id])
            actor->update(seconds);
    }
}
