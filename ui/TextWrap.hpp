#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/System/String.hpp>

/// Breaks a text into lines that fit a width: a notice with a very long file name stays at its
/// size, on several lines, rather than shrinking out of legibility.
class TextWrap {
public:
    /// `text` with line breaks put in so that no line is wider than `width` pixels in `font` at
    /// `characterSize`: after a space where there is one, else inside a word (a path). Lines that
    /// fit, and the breaks already there, stay as they are; a line holds at least one character.
    static sf::String wrap(const sf::String& text, const sf::Font& font, unsigned characterSize, float width);
};
