#include "ui/SpriteBatch.hpp"

#include <cstdlib>

namespace {
/// The library's lone sprite is a strip of its corners top-left, bottom-left, top-right,
/// bottom-right; the strip's second triangle is taken in the order that keeps its winding.
constexpr std::size_t stripTriangles[] = {0, 1, 2, 2, 1, 3};
}

void SpriteBatch::add(const sf::Sprite& sprite, sf::RenderTarget& target)
{
    const sf::Texture* shown = sprite.getTexture();
    if (!shown)
        return;
    if (shown != texture) {
        flush(target);
        texture = shown;
    }

    // The corners and texture coordinates as the library computes them for the sprite.
    const sf::IntRect rectangle = sprite.getTextureRect();
    const float width = static_cast<float>(std::abs(rectangle.width));
    const float height = static_cast<float>(std::abs(rectangle.height));
    const float left = static_cast<float>(rectangle.left);
    const float right = left + rectangle.width;
    const float top = static_cast<float>(rectangle.top);
    const float bottom = top + rectangle.height;
    const sf::Transform& transform = sprite.getTransform();
    const sf::Color colour = sprite.getColor();
    const sf::Vertex corners[4] = {
        sf::Vertex(transform.transformPoint(0.0f, 0.0f), colour, sf::Vector2f(left, top)),
        sf::Vertex(transform.transformPoint(0.0f, height), colour, sf::Vector2f(left, bottom)),
        sf::Vertex(transform.transformPoint(width, 0.0f), colour, sf::Vector2f(right, top)),
        sf::Vertex(transform.transformPoint(width, height), colour, sf::Vector2f(right, bottom)),
    };
    for (const std::size_t corner : stripTriangles)
        vertices.push_back(corners[corner]);
}

void SpriteBatch::flush(sf::RenderTarget& target)
{
    if (vertices.empty())
        return;
    sf::RenderStates states;
    states.texture = texture;
    target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
    ++calls;
    vertices.clear();
}
