#include "ui/TextWrap.hpp"

#include <cstddef>

sf::String TextWrap::wrap(const sf::String& text, const sf::Font& font, unsigned characterSize, float width)
{
    sf::String wrapped;
    sf::String line;
    float lineWidth = 0.0f;
    // Where the last space of the line stands in it, to break there rather than inside a word.
    std::size_t lastSpace = sf::String::InvalidPos;
    for (std::size_t i = 0; i < text.getSize(); ++i) {
        const sf::Uint32 c = text[i];
        if (c == '\n') {
            wrapped += line + "\n";
            line.clear();
            lineWidth = 0.0f;
            lastSpace = sf::String::InvalidPos;
            continue;
        }
        const float advance = font.getGlyph(c, characterSize, false).advance;
        // A space at a line's end may hang over it: the break comes before the next word.
        if (c != ' ' && lineWidth + advance > width && !line.isEmpty()) {
            if (lastSpace != sf::String::InvalidPos) {
                wrapped += line.substring(0, lastSpace) + "\n";
                line = line.substring(lastSpace + 1);
            } else {
                wrapped += line + "\n";
                line.clear();
            }
            lastSpace = sf::String::InvalidPos;
            lineWidth = 0.0f;
            for (std::size_t k = 0; k < line.getSize(); ++k)
                lineWidth += font.getGlyph(line[k], characterSize, false).advance;
        }
        if (c == ' ')
            lastSpace = line.getSize();
        line += c;
        lineWidth += advance;
    }
    return wrapped + line;
}
