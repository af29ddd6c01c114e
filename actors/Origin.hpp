#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

/// Shows `texture` (if any) in the sprite, centred: the origin is the texture's size halved in
/// whole pixels.
inline void showCentred(sf::Sprite& sprite, const sf::Texture* texture)
{
    if (!texture)
        return;
    sprite.setTexture(*texture);
    const sf::Vector2u size = texture->getSize();
    sprite.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
}
