#pragma once

#include "ui/ButtonCallback.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

/// A toolbar button: one picture at a fixed place, a command for the press and one for the
/// release of a mouse button over it.
class ImageButton {
public:
    /// A button at (0, 0) showing `texture` (none: an empty picture), with no commands.
    explicit ImageButton(const sf::Texture* texture);
    virtual ~ImageButton() = default;

    /// The picture, at the button's place.
    sf::Sprite sprite;

    ButtonCallback pressCallback = nullptr;
    ButtonCallback releaseCallback = nullptr;

    /// Whether the point (window pixels) lies in the closed rectangle of the picture, edges
    /// included: a picture w pixels wide answers for w + 1 columns.
    bool contains(float x, float y) const;

    /// Runs `pressCallback`, if set.
    virtual void mousePressed(const sf::Event& event);

    /// Runs `releaseCallback`, if set.
    virtual void mouseReleased(const sf::Event& event);

    /// Draws the picture.
    virtual void draw(sf::RenderTarget& target) const;
};
