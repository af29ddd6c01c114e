#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>

/// Key of an actor in its registry; ids are handed out in creation order and never reused.
using ActorId = std::uint32_t;

/// Anything drawn in the window: food, ladybugs, hazards and toolbar buttons. Its position and
/// rotation are its sprite's.
class Actor {
public:
    virtual ~Actor() = default;

    /// Degrees, 0 along +x and growing clockwise on screen; the direction a ladybug moves in.
    float heading = 0.0f;
    sf::Sprite sprite;
    /// Only visible actors are drawn; all are updated.
    bool visible = true;
    /// The id its registry gave it; set when it is registered.
    ActorId id = 0;

    /// Draws the sprite.
    virtual void draw(sf::RenderTarget& target);

    /// Whether `draw` shows more than the sprite: such an actor is drawn by itself, in its turn,
    /// never among a batch of sprites.
    virtual bool drawnAlone() const { return false; }

    /// Advances the actor by a time step in seconds; nothing by default.
    virtual void update(float seconds);
};
