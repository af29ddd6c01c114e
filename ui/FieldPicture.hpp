#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

/// A picture of what a frame starts with (the field, the status text and the target lines of a
/// paused world), kept between frames that show the same. When it may have changed it is painted
/// on the target itself and the target's pixels are copied; the frames after put those pixels
/// back as they are, so that a frame drawn with the picture is the frame drawn without it, pixel
/// for pixel, whatever rounding the target's own drawing has.
class FieldPicture {
public:
    /// What `paint` draws onto a target; it must start by clearing the target.
    using Painter = std::function<void(sf::RenderTarget&)>;

    /// Fills `target` with the picture, every pixel of it. When the picture is stale, or was
    /// painted on another target, of another size or view, or for another `key` (bytes that
    /// stand for what `paint` shows), `paint` paints the target instead, and the picture is
    /// copied from it (from a window or a render texture; another target is painted every time).
    void draw(sf::RenderTarget& target, const std::string& key, const Painter& paint);

    /// What the picture shows may have changed: the next `draw` paints it anew.
    void markStale() { stale = true; }

    /// How many times `draw` has painted the target rather than put the picture on it.
    std::size_t paintings() const { return painted; }

private:
    /// Copies what `target` shows into `picture`; false when it cannot.
    bool copy(sf::RenderTarget& target);

    /// Made at the first copy: a texture takes the graphics library's shared context, which a
    /// world without a window never needs.
    std::unique_ptr<sf::Texture> picture;
    bool stale = true;
    const sf::RenderTarget* paintedOn = nullptr;
    std::string paintedKey;
    sf::View paintedView;
    std::size_t painted = 0;
};
