/*
 * Spares repainting an unchanged picture by keeping its pixels in a texture. `draw` either paints
 * the target and has `copy` take the pixels, or puts the kept ones back; what it remembers of the
 * last painting decides which.
 */
#include "ui/FieldPicture.hpp"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace {
bool sameView(const sf::View& a, const sf::View& b)
{
    return a.getCenter() == b.getCenter() && a.getSize() == b.getSize() && a.getRotation() == b.getRotation()
        && a.getViewport() == b.getViewport();
}
}

void FieldPicture::draw(sf::RenderTarget& target, const std::string& key, const Painter& paint)
{
    const sf::Vector2u size = target.getSize();
    // `picture` is tested before its size is read, as it is null until the first copy.
    if (stale || paintedOn != &target || !picture || picture->getSize() != size || key != paintedKey
        || !sameView(target.getView(), paintedView)) {
        paint(target);
        ++painted;
        const bool copied = copy(target);
        // After a failed copy the picture stays stale, so the next call paints again instead of
        // showing old pixels.
        stale = !copied;
        paintedOn = copied ? &target : nullptr;
        paintedKey = key;
        paintedView = target.getView();
        return;
    }
    // Pixel for pixel, whatever view the target has (a resized window keeps its first one), and
    // every channel written as it was copied, with no blending.
    const sf::View targetView = target.getView();
    target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y))));
    target.draw(sf::Sprite(*picture), sf::BlendNone);
    target.setView(targetView);
}

bool FieldPicture::copy(sf::RenderTarget& target)
{
    const auto* window = dynamic_cast<sf::RenderWindow*>(&target);
    auto* texture = dynamic_cast<sf::RenderTexture*>(&target);
    if (!window && !texture)
        return false;
    if (!picture)
        picture = std::make_unique<sf::Texture>();
    const sf::Vector2u size = target.getSize();
    // The texture is made anew only when the size differs; otherwise its storage is reused.
    if (picture->getSize() != size && !picture->create(size.x, size.y))
        return false;
    if (window) {
        // The back buffer, which holds the frame drawn so far.
        picture->update(*window);
        return true;
    }
    // `display` finishes the render texture's drawing, without which its texture may not yet hold
    // it.
    texture->display();
    picture->update(texture->getTexture());
    return true;
}
