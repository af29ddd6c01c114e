#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>

/// Draws a panel of text over the field: the file-name box in the middle of the window, notices
/// at its top. Without a font the panel is drawn empty.
class MessagePanel {
public:
    enum class Look { Question, Notice, Failure };
    enum class Place { Middle, Top };

    static constexpr unsigned characterSize = 20;

    static void draw(sf::RenderTarget& target, const sf::Font* font, const sf::String& text, Look look, Place place);
};
