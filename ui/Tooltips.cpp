/*
 * Decides from the pointer's last position and the time since it moved whether a name shows, then
 * draws it in a box beside the pointer. Moves, leaving and presses only set state that `shownAt`
 * reads, so the times passed in must come from one clock.
 */
#include "ui/Tooltips.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>

const sf::Time Tooltips::restBeforeShown = sf::milliseconds(700);

namespace {
constexpr unsigned characterSize = 15;
constexpr float padding = 6.0f;
/// The name stands this far right of and below the pointer, clear of its arrow.
constexpr float offset = 16.0f;
const sf::Color ground(255, 255, 225);
const sf::Color edge(90, 90, 60);
const sf::Color ink(20, 20, 20);
}

void Tooltips::add(const sf::FloatRect& area, std::string text)
{
    names.emplace_back(area, std::move(text));
}

void Tooltips::moved(sf::Vector2f at, sf::Time now)
{
    pointer = at;
    // Restarts the wait even when the pointer stays within the same area.
    since = now;
    inWindow = true;
    hidden = false;
}

void Tooltips::left()
{
    inWindow = false;
}

const std::string* Tooltips::shownAt(sf::Time now) const
{
    if (!inWindow || hidden || now - since < restBeforeShown)
        return nullptr;
    for (const auto& [area, text] : names) {
        if (area.contains(pointer))
            return &text;
    }
    return nullptr;
}

void Tooltips::draw(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const
{
    const std::string* name = shownAt(now);
    if (!name || !font)
        return;
    sf::Text text(sf::String::fromUtf8(name->begin(), name->end()), *font, characterSize);
    text.setFillColor(ink);
    const sf::FloatRect bounds = text.getLocalBounds();
    // `bounds.top` is the gap between the text's origin and its glyphs; without it the box would
    // end too high.
    const sf::Vector2f size(bounds.width + 2.0f * padding, bounds.top + bounds.height + 2.0f * padding);
    const sf::Vector2f window(target.getSize());
    // Beside the pointer, but turned back inside the window at its right and bottom edges.
    float left = pointer.x + offset;
    // In a window 800 wide, a box 100 wide at pointer x 750 would end at 866, so it goes left, to
    // 634.
    if (left + size.x > window.x)
        left = pointer.x - offset - size.x;
    // The spare pixel leaves room for the outline, which lies outside the box.
    const float top = std::min(pointer.y + offset, window.y - size.y - 1.0f);
    sf::RectangleShape box(size);
    box.setPosition(std::round(left), std::round(top));
    box.setFillColor(ground);
    box.setOutlineColor(edge);
    box.setOutlineThickness(1.0f);
    target.draw(box);
    text.setPosition(std::round(left + padding), std::round(top + padding));
    target.draw(text);
}
