#pragma once

#include "actors/Actor.hpp"

#include <SFML/Graphics/Texture.hpp>

/// A food item: available until a ladybug reaches it, then eaten until placed anew.
class Food : public Actor {
public:
    /// The picture of every food item; none before the images are loaded.
    static const sf::Texture* foodTexture;

    /// A visible, uneaten item showing `foodTexture`, its origin at the picture's centre.
    Food();

    bool eaten = false;
};
