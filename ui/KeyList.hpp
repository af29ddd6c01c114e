#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <utility>
#include <vector>

/// The list of keys and clicks drawn over the middle of the field on H or F1: each key beside
/// what it does. Without a font only its opaque ground is drawn.
class KeyList {
public:
    /// The rows: a key (or a click) and what it does.
    static const std::vector<std::pair<const char*, const char*>>& rows();

    /// Where the list stands in a window of `size` pixels: in the middle.
    static sf::FloatRect area(sf::Vector2u size);

    static void draw(sf::RenderTarget& target, const sf::Font* font);
};
