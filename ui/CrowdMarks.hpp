#pragma once

#include "actors/Actor.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstddef>

/// A crowd of ladybugs drawn as small marks in one call: each a triangle in the ladybug's red,
/// pointing where the ladybug heads, at one fifth opacity when the elite view shows it faint.
/// Far cheaper for a software renderer than the crowd's pictures, which it has to blend pixel by
/// pixel.
class CrowdMarks {
public:
    /// The marks' red: the red of the ladybug's picture.
    static const sf::Color red;
    /// Field pixels from a mark's centre to its nose, and to its back corners along and across the
    /// heading: a mark covers about a third of the picture's 32 × 26 pixels.
    static constexpr float noseLength = 9.0f;
    static constexpr float backLength = 6.0f;
    static constexpr float halfWidth = 6.0f;

    /// Queues the mark of a ladybug standing at `actor`'s place and heading, faint or not.
    void add(const Actor& actor, bool faint);
    /// Draws the queued marks in one call and empties the queue; no call when it is empty.
    void flush(sf::RenderTarget& target);

    /// Marks queued and not drawn yet.
    std::size_t queued() const { return triangles.getVertexCount() / 3; }
    /// Draw calls made so far.
    std::size_t drawCalls() const { return calls; }

private:
    sf::VertexArray triangles{sf::Triangles};
    std::size_t calls = 0;
};
