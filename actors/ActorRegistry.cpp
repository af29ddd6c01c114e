#include "actors/ActorRegistry.hpp"

#include <cassert>

ActorId ActorRegistry::add(std::unique_ptr<Actor> actor)
{
    const ActorId id = nextId++;
    entries.emplace(id, std::move(actor));
    return id;
}

bool ActorRegistry::remove(ActorId id)
{
    return entries.erase(id) > 0;
}

Actor* ActorRegistry::find(ActorId id) const
{
    const auto entry = entries.find(id);
    return entry == entries.end() ? nullptr : entry->second.get();
}

ActorId ActorRegistry::idOf(const Actor* actor) const
{
    for (const auto& [id, registered] : entries) {
        if (registered.get() == actor)
            return id;
    }
    assert(!"idOf asked for an actor that is not registered");
    return nextId;
}

void ActorRegistry::drawAll(sf::RenderTarget& target) const
{
    for (const auto& entry : entries) {
        if (entry.second->visible)
            entry.second->draw(target);
    }
}

void ActorRegistry::updateAll(float seconds) const
{
    for (const auto& entry : entries)
        entry.second->update(seconds);
}
