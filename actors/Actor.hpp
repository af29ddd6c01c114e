#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>

/// Key of an actor in its registry; ids are handed out in creation order and never reused.
using ActorId = std::uint32_t;

/// Anything that lives in the field: food, ladybugs and hazards. It holds its place and turn as
/// plain values and never draws itself: the window reads them and draws it.
class Actor {
public:
    virtual ~Actor() = default;

    /// Degrees, 0 along +x and growing clockwise on screen; the direction a ladybug moves in.
    float heading = 0.0f;
    /// Pixels in the field, 0 at its top left; the centre the actor is drawn and measured around.
    sf::Vector2f position;
    /// Only visible actors are drawn; all are updated.
    bool visible = true;
    /// The id its registry gave it; set when it is registered.
    ActorId id = 0;

    /// Degrees clockwise the actor is turned on screen, in 0..360 (360 itself when a tiny negative
    /// angle came in); set through `setRotation`.
    float rotation() const { return turned; }

    /// Turns the actor to `degrees`, kept as their remainder by 360 in float, a negative one
    /// taken up by 360: what the graphics library keeps of a sprite's rotation, to the bit.
    void setRotation(float degrees);

    /// Advances the actor by a time step in seconds; nothing by default.
    virtual void update(float seconds);

private:
    float turned = 0.0f;
};
