#pragma once

#include "actors/Actor.hpp"
#include "actors/LadybugField.hpp"

#include <SFML/Graphics/Texture.hpp>

/// A danger spot that drains the energy of every ladybug within its reach.
class Hazard : public Actor {
public:
    /// Pixels; a ladybug strictly closer than this is drained.
    static constexpr double reach = 100.0;

    /// A hazard showing `picture` (none: an empty picture), its origin at the picture's centre.
    explicit Hazard(double drainRate, const sf::Texture* picture = nullptr);

    /// Energy per second taken from each ladybug within reach.
    double drainRate;
    /// The ladybugs it drains; none until the world adds the hazard to its field. Not owned: the
    /// world outlives its hazards.
    LadybugField* field = nullptr;

    /// Draws the reach as a faint circle, then the sprite over it.
    void draw(sf::RenderTarget& target) override;

    /// True: the reach's circle lies under the sprite.
    bool drawnAlone() const override { return true; }

    /// Drains every ladybug of its field within reach by seconds × `drainRate`.
    void update(float seconds) override;
};
