#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

/// Draws consecutive sprites that show the same picture in one call. Each sprite comes out as
/// the graphics library draws a lone sprite: its corners through its own transform on the
/// processor, the coordinates of its texture rectangle, its colour, and its two triangles in the
/// order of the library's strip, so that the pixels are the same as drawing the sprites one by one.
class SpriteBatch {
public:
    /// Queues the sprite to be drawn after those queued before it; when it shows another texture
    /// than they do, they are drawn first. A sprite without a texture draws nothing, as alone.
    void add(const sf::Sprite& sprite, sf::RenderTarget& target);

    /// Draws the queued sprites in one call and empties the queue; no call when it is empty.
    void flush(sf::RenderTarget& target);

    /// Draw calls made so far.
    std::size_t drawCalls() const { return calls; }

private:
    std::vector<sf::Vertex> vertices;
    const sf::Texture* texture = nullptr;
    std::size_t calls = 0;
};
