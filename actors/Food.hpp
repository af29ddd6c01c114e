#pragma once

#include "actors/Actor.hpp"

#include <SFML/Graphics/Texture.hpp>

/// A food item: available until a ladybug reaches it, then eaten until placed anew.
class Food : public Actor {
public:
    /// A visible, uneaten item showing `picture` (none: an empty picture), its origin at the
    /// picture's centre.
    explicit Food(const sf::Texture* picture = nullptr);

    bool eaten = false;
};
