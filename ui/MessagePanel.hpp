#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>

/// Draws a panel of text over the middle of the window: the file-name box with its question.
/// Without a font the panel is drawn empty.
class MessagePanel {
public:
    static constexpr unsigned characterSize = 20;

    static void draw(sf::RenderTarget& target, const sf::Font* font, const sf::String& text);
};
