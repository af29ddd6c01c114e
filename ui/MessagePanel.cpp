#include "ui/MessagePanel.hpp"

#include "ui/TextWrap.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float padding = 16.0f;
constexpr float outlineThickness = 3.0f;
/// Room kept free at the window's sides for the toolbar's columns.
constexpr float sideMargin = 80.0f;
/// The smallest panel, so that one without text still shows.
constexpr float minWidth = 360.0f;
constexpr float minHeight = 2.0f * MessagePanel::characterSize;

const sf::Color textColour(25, 35, 25);
/// The box's own ground, which nothing else on the screen shows, and its green edge.
const sf::Color fill(250, 250, 240);
const sf::Color outline(70, 110, 70);
}

void MessagePanel::draw(sf::RenderTarget& target, const sf::Font* font, const sf::String& text)
{
    sf::Text shown;
    if (font)
        shown.setFont(*font);
    shown.setString(text);
    shown.setCharacterSize(characterSize);
    shown.setFillColor(textColour);
    const sf::Vector2f area(target.getSize());
    // A text too wide for the room between the toolbar's columns (a long name) goes on over more
    // lines; only without a font to measure it by is it made smaller.
    const float room = area.x - 2.0f * sideMargin - 2.0f * padding;
    if (font && shown.getLocalBounds().width > room && room > 0.0f)
        shown.setString(TextWrap::wrap(text, *font, characterSize, room));
    const float natural = shown.getLocalBounds().width;
    if (natural > room && room > 0.0f)
        shown.setScale(room / natural, room / natural);
    const sf::FloatRect bounds = shown.getGlobalBounds();

    const sf::Vector2f size(std::max(minWidth, bounds.width + 2.0f * padding),
                            std::max(minHeight, bounds.height + 2.0f * padding));
    // Whole pixels keep the text sharp.
    const float left = std::round((area.x - size.x) / 2.0f);
    const float top = std::round((area.y - size.y) / 2.0f);

    sf::RectangleShape panel(size);
    panel.setPosition(left, top);
    panel.setFillColor(fill);
    panel.setOutlineColor(outline);
    panel.setOutlineThickness(outlineThickness);
    target.draw(panel);

    shown.setPosition(std::round(left + padding - bounds.left), std::round(top + padding - bounds.top));
    target.draw(shown);
}
