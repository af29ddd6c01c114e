#pragma once

#include "actors/Actor.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>

/// The part of the field that the window shows: the whole field at 1x, as the program starts, or
/// a part of it zoomed up to `mostZoom` about a point, panned, or centred on a followed ladybug.
/// The shown part always lies within the field. Window points are pixels of the window, which is
/// as large as the field.
class FieldCamera {
public:
    /// The whole field: nothing is ever shown smaller.
    static constexpr float leastZoom = 1.0f;
    /// A ladybug picture of 32 px fills a sixth of a 1080 px window: closer shows nothing more.
    static constexpr float mostZoom = 16.0f;
    /// The zoom of one notch of the mouse wheel: four notches double it, ten cross 1x to 9x.
    static constexpr float wheelStep = 1.25f;

    /// The whole of a field of `field` pixels (none before the window opens).
    explicit FieldCamera(sf::Vector2f field = {});

    /// The field is now `field` pixels: the zoom stays, the shown part moves back within it.
    void setField(sf::Vector2f field);
    /// Zooms by `factor` (above 1 closer, below 1 farther), bounded to [leastZoom, mostZoom], so
    /// that the field point under `windowPoint` stays under it (unless the field's edge is reached).
    void zoomAbout(sf::Vector2f windowPoint, float factor);
    /// Zooms by `notches` of the mouse wheel (positive closer) about `windowPoint`.
    void wheel(sf::Vector2f windowPoint, float notches);
    /// Moves the shown part as a drag of the field by `windowDelta` pixels does: the field follows
    /// the pointer. Stops following.
    void pan(sf::Vector2f windowDelta);
    /// Shows the whole field again, following nothing.
    void reset();

    /// Follows the ladybug `id`: `centreOn` its place at every frame.
    void follow(ActorId id) { followed = id; }
    void stopFollowing() { followed.reset(); }
    /// The ladybug followed, if any.
    std::optional<ActorId> following() const { return followed; }
    /// Centres the shown part on `fieldPoint`, as near as the field's edges allow.
    void centreOn(sf::Vector2f fieldPoint);

    /// The field's size in pixels.
    sf::Vector2f fieldSize() const { return field; }
    /// How many times larger than at 1x the field is shown.
    float zoom() const { return scale; }
    /// Whether only a part of the field is shown (the zoom is above 1x).
    bool zoomed() const { return scale > leastZoom; }
    /// The middle of the shown part, in field pixels.
    sf::Vector2f centre() const { return middle; }
    /// The shown part, in field pixels.
    sf::FloatRect shownArea() const;
    /// The view that draws the shown part over the whole window.
    sf::View view() const;
    /// The field point drawn at `windowPoint`.
    sf::Vector2f toField(sf::Vector2f windowPoint) const;

private:
    /// Moves the middle so that the shown part lies within the field.
    void keepOverField();

    sf::Vector2f field;
    sf::Vector2f middle;
    float scale = leastZoom;
    std::optional<ActorId> followed;
};
