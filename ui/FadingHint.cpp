/*
 * Shows a text box at full opacity for a while, then fades it out evenly. `start` records the
 * moment, `opacityAt` derives the opacity from the time passed since, and `draw` applies it to
 * both box and text at the place `area` computes.
 */
#include "ui/FadingHint.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace {
constexpr unsigned characterSize = 18;
constexpr float padding = 10.0f;
/// Above the bottom edge and clear of the status text's six lines, over the field.
constexpr float bottomMargin = 145.0f;
const sf::Color ground(40, 60, 40);
const sf::Color ink(255, 255, 255);
}

void FadingHint::start(sf::Time now)
{
    started = true;
    from = now;
}

sf::Uint8 FadingHint::opacityAt(sf::Time now) const
{
    if (!started || now < from)
        return 0;
    const float shown = (now - from).asSeconds();
    if (shown < steadySeconds)
        return 255;
    // After 9 s, one second into the fade, `left` is 0.5 and the opacity rounds to 128.
    const float left = 1.0f - (shown - steadySeconds) / fadeSeconds;
    return left <= 0.0f ? 0 : static_cast<sf::Uint8>(std::lround(255.0f * left));
}

sf::FloatRect FadingHint::area(sf::Vector2u window, const sf::Font& font)
{
    const sf::FloatRect bounds = sf::Text(text, font, characterSize).getLocalBounds();
    // `bounds.top` is the gap between the text's position and its highest glyph; without it the
    // lower padding would come out too small.
    const sf::Vector2f size(bounds.width + 2.0f * padding, bounds.top + bounds.height + 2.0f * padding);
    // Whole pixels keep the glyphs from being blurred between two.
    const float left = std::round((static_cast<float>(window.x) - size.x) / 2.0f);
    const float top = std::round(static_cast<float>(window.y) - bottomMargin - size.y);
    return {left, top, size.x, size.y};
}

void FadingHint::draw(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const
{
    const sf::Uint8 opacity = opacityAt(now);
    if (opacity == 0 || !font)
        return;
    const sf::FloatRect place = area(target.getSize(), *font);
    sf::RectangleShape box({place.width, place.height});
    box.setPosition(place.left, place.top);
    box.setFillColor(sf::Color(ground.r, ground.g, ground.b, opacity));
    target.draw(box);
    sf::Text lines(text, *font, characterSize);
    lines.setFillColor(sf::Color(ink.r, ink.g, ink.b, opacity));
    lines.setPosition(place.left + padding, place.top + padding);
    target.draw(lines);
}
