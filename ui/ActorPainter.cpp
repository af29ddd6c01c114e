/*
 * Turns actors into sprites and draws them in registry order with few draw calls. Each visible
 * actor is sorted by kind and skipped if its reach misses the shown rectangle; food and ladybugs
 * then join the batch, while a hazard is drawn at once. When marks are given, ladybugs go there
 * instead and come out last. `spriteOf` and `draw` share `centred` and `place`, so both give an
 * actor the same look.
 */
#include "ui/ActorPainter.hpp"

#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/SmartBug.hpp"

#include <SFML/Graphics/CircleShape.hpp>

#include <algorithm>
#include <cmath>

namespace {
/// The reach's circle is a polygon of this many corners.
constexpr std::size_t reachPointCount = 30;
const sf::Color reachFill(255, 223, 0, 16);
const sf::Color reachOutline(223, 223, 0, 255);
constexpr float reachOutlineThickness = 2.0f;
}

// One fifth opacity: the rest of the population stays in sight behind the elite.
const sf::Color ActorPainter::faint(255, 255, 255, 51);
// SFML multiplies the picture's pixels by the sprite's colour, so white leaves them unchanged.
const sf::Color ActorPainter::opaque(255, 255, 255, 255);

sf::Sprite ActorPainter::spriteOf(const Actor& actor) const
{
    const Kind kind = kindOf(actor);
    // An actor of kind `Other` ends up with null here, just as a kind without a picture does, and
    // `centred` turns null into a sprite without a texture.
    const sf::Texture* picture = kind == Kind::Food ? pictures.food
        : kind == Kind::Ladybug                     ? pictures.ladybug
        : kind == Kind::Hazard                      ? pictures.hazard
                                                    : nullptr;
    sf::Sprite sprite = centred(picture);
    place(sprite, actor, kind);
    return sprite;
}

void ActorPainter::draw(const ActorRegistry& actors, sf::RenderTarget& target, SpriteBatch& batch) const
{
    draw(actors, target, batch, shownBy(target.getView()));
}

void ActorPainter::draw(const ActorRegistry& actors, sf::RenderTarget& target, SpriteBatch& batch,
                        const sf::FloatRect& shown, CrowdMarks* marks) const
{
    // One sprite per kind, moved from actor to actor: only the place, turn and colour differ.
    sf::Sprite food = centred(pictures.food);
    sf::Sprite ladybug = centred(pictures.ladybug);
    sf::Sprite hazard = centred(pictures.hazard);
    const float foodReach = reachOf(pictures.food);
    // The nose is a mark's farthest point: the back corners lie only hypot(6, 6), about 8.5
    // pixels, from the centre, against 9.
    const float ladybugReach = marks ? CrowdMarks::noseLength : reachOf(pictures.ladybug);
    // The outline grows outward from the circle, so its thickness adds to the radius; a picture
    // larger than the circle still counts in full.
    const float hazardReach =
        std::max(static_cast<float>(Hazard::reach) + reachOutlineThickness, reachOf(pictures.hazard));
    for (const auto& [id, actor] : actors.entries) {
        if (!actor->visible)
            continue;
        const Kind kind = kindOf(*actor);
        // `Other` falls into the hazard's reach as well, without effect, since the switch draws
        // nothing for it.
        const float reach = kind == Kind::Food ? foodReach : kind == Kind::Ladybug ? ladybugReach : hazardReach;
        if (!mayShow(shown, actor->position, reach))
            continue;
        switch (kind) {
        case Kind::Other:
            break;
        case Kind::Ladybug:
            if (marks) {
                // The static cast holds because `kindOf` gives `Ladybug` only after a dynamic cast
                // to `SmartBug` succeeded.
                marks->add(*actor, static_cast<const SmartBug&>(*actor).faint);
                break;
            }
            [[fallthrough]];
        case Kind::Food: {
            sf::Sprite& drawn = kind == Kind::Food ? food : ladybug;
            place(drawn, *actor, kind);
            batch.add(drawn, target);
            break;
        }
        case Kind::Hazard:
            // What was queued lies under the reach, what follows over the hazard.
            batch.flush(target);
            drawReach(target, actor->position);
            place(hazard, *actor, kind);
            target.draw(hazard);
            break;
        }
    }
    // Sprites queued since the last hazard are still waiting here; the marks must follow them to
    // lie on top.
    batch.flush(target);
    if (marks)
        marks->flush(target);
}

sf::FloatRect ActorPainter::shownBy(const sf::View& view)
{
    return {view.getCenter() - view.getSize() / 2.0f, view.getSize()};
}

// Tests the square around `centre`, edges included: with `shown` starting at x = 0 and a reach of
// 9, a centre at -9 is kept and one at -9.5 is dropped. Near a corner it may keep something that
// does not show, which costs a draw but changes no pixel.
bool ActorPainter::mayShow(const sf::FloatRect& shown, sf::Vector2f centre, float reach)
{
    return centre.x + reach >= shown.left && centre.x - reach <= shown.left + shown.width
        && centre.y + reach >= shown.top && centre.y - reach <= shown.top + shown.height;
}

void ActorPainter::drawReach(sf::RenderTarget& target, sf::Vector2f centre)
{
    const float radius = static_cast<float>(Hazard::reach);
    sf::CircleShape circle(radius, reachPointCount);
    circle.setFillColor(reachFill);
    circle.setOutlineColor(reachOutline);
    circle.setOutlineThickness(reachOutlineThickness);
    // A circle shape's own origin is the top left of its box; moving it to the middle puts the
    // disc around `centre`.
    circle.setOrigin(radius, radius);
    circle.setPosition(centre);
    target.draw(circle);
}

ActorPainter::Kind ActorPainter::kindOf(const Actor& actor)
{
    if (dynamic_cast<const SmartBug*>(&actor))
        return Kind::Ladybug;
    if (dynamic_cast<const Food*>(&actor))
        return Kind::Food;
    if (dynamic_cast<const Hazard*>(&actor))
        return Kind::Hazard;
    return Kind::Other;
}

// For a picture of 32 x 26 pixels the diagonal is about 41.2, so the reach is 20.6 + 2 = 22.6.
float ActorPainter::reachOf(const sf::Texture* picture)
{
    if (!picture)
        return 0.0f;
    const sf::Vector2u size = picture->getSize();
    // Two pixels more: the origin is rounded down to a whole pixel, and a pixel whose middle a
    // turned corner touches is drawn.
    return std::hypot(static_cast<float>(size.x), static_cast<float>(size.y)) / 2.0f + 2.0f;
}

sf::Sprite ActorPainter::centred(const sf::Texture* picture)
{
    sf::Sprite sprite;
    if (!picture)
        return sprite;
    sprite.setTexture(*picture);
    const sf::Vector2u size = picture->getSize();
    // The integer division keeps the origin on a whole pixel: a width of 33 gives 16, not 16.5.
    sprite.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
    return sprite;
}

void ActorPainter::place(sf::Sprite& sprite, const Actor& actor, Kind kind)
{
    sprite.setPosition(actor.position);
    sprite.setRotation(actor.rotation());
    const bool shownFaint = kind == Kind::Ladybug && static_cast<const SmartBug&>(actor).faint;
    sprite.setColor(shownFaint ? faint : opaque);
}
