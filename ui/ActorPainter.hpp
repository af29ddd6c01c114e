#pragma once

#include "actors/Actor.hpp"
#include "actors/ActorRegistry.hpp"
#include "ui/CrowdMarks.hpp"
#include "ui/SpriteBatch.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

/// Draws the field's food, ladybugs and hazards from their plain state: each kind shows its own
/// picture, centred on the actor's position and turned by its rotation; a ladybug that the elite
/// view shows faint is drawn at one fifth opacity, and a hazard over the faint circle of its reach.
class ActorPainter {
public:
    /// The picture each kind of actor shows; a kind without one shows nothing (a hazard still
    /// shows its reach). Not owned: the window's texture registry outlives the drawing.
    struct Pictures {
        const sf::Texture* food = nullptr;
        const sf::Texture* ladybug = nullptr;
        const sf::Texture* hazard = nullptr;
    };
    /// What the food, ladybugs and hazards show; none until the window loads them.
    Pictures pictures;

    /// The colour of a ladybug that the elite view shows faint: one fifth opacity.
    static const sf::Color faint;
    /// The colour of every other actor: its picture as it is.
    static const sf::Color opaque;

    /// The sprite that `actor` is drawn as: its kind's picture with its origin at the picture's
    /// centre in whole pixels, at the actor's position and rotation, in its colour. Without a
    /// texture for an actor of no known kind or a kind without a picture.
    sf::Sprite spriteOf(const Actor& actor) const;

    /// Draws the visible actors of `actors` in ascending id order, the sprites of consecutive
    /// food items and ladybugs in one call through `batch`; a hazard, with its reach beneath it,
    /// by itself in its turn. Actors whose drawing lies wholly outside the target's view are left
    /// out: what shows is the same pixels.
    void draw(const ActorRegistry& actors, sf::RenderTarget& target, SpriteBatch& batch) const;
    /// The same, leaving out what lies wholly outside `shown` (field pixels); with `marks`, the
    /// ladybugs are queued there as marks and drawn over the rest in one call.
    void draw(const ActorRegistry& actors, sf::RenderTarget& target, SpriteBatch& batch, const sf::FloatRect& shown,
              CrowdMarks* marks = nullptr) const;

    /// The field pixels that `view` shows (it is not turned).
    static sf::FloatRect shownBy(const sf::View& view);
    /// Whether something drawn within `reach` pixels of `centre` may show within `shown`.
    static bool mayShow(const sf::FloatRect& shown, sf::Vector2f centre, float reach);

    /// Draws a hazard's reach around `centre` (field pixels): a faint yellow disc with a yellow rim.
    static void drawReach(sf::RenderTarget& target, sf::Vector2f centre);

private:
    enum class Kind { Other, Food, Ladybug, Hazard };
    static Kind kindOf(const Actor& actor);
    /// How far from its centre `picture` may reach at any turn: half its diagonal.
    static float reachOf(const sf::Texture* picture);
    /// `picture` in a sprite, centred; an empty sprite without one.
    static sf::Sprite centred(const sf::Texture* picture);
    /// Puts `sprite` where `actor` stands, turned and coloured as it is shown.
    static void place(sf::Sprite& sprite, const Actor& actor, Kind kind);
};
