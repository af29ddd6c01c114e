#pragma once

#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

/// Owns the program's images under ids in loading order.
class TextureRegistry {
public:
    std::uint32_t nextId = 0;
    std::map<std::uint32_t, std::unique_ptr<sf::Texture>> entries;

    /// Loads a PNG with smoothing on and registers it under the next id, which it returns. A
    /// file that cannot be read leaves an empty texture (the graphics library says why on the
    /// error stream). Needs a display.
    std::uint32_t load(const std::string& path);

    /// The texture with the id, or null.
    sf::Texture* get(std::uint32_t id) const;
};
