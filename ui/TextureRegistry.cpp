/*
 * Loads images into textures held on the heap under rising ids, so a pointer from `get` stays
 * valid while more are loaded.
 */
#include "ui/TextureRegistry.hpp"

std::uint32_t TextureRegistry::load(const std::string& path)
{
    auto texture = std::make_unique<sf::Texture>();
    texture->loadFromFile(path);
    texture->setSmooth(true);
    const std::uint32_t id = nextId++;
    entries.emplace(id, std::move(texture));
    return id;
}

sf::Texture* TextureRegistry::get(std::uint32_t id) const
{
    const auto entry = entries.find(id);
    return entry == entries.end() ? nullptr : entry->second.get();
}
