#pragma once

#include "statistics/LearningFigures.hpp"
#include "ui/PanelCanvas.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <optional>

/// The learning panel: an opaque chart of pursuit efficiency over the generations, first and
/// largest, and below it of the best and average fitness per simulated minute, each series'
/// moving average bold over its faint raw figures, with axes, a legend and the latest figures.
/// Its drawing is built once per change of the figures or of its place and then only drawn.
class LearningPanel {
public:
    /// The panel's size in pixels.
    static constexpr float width = 440.0f;
    static constexpr float height = 320.0f;

    /// Whether the drawing must be rebuilt for figures of version `version` shown in `area`.
    bool stale(unsigned long version, const sf::FloatRect& area) const;

    /// Builds the drawing of `figures` (of version `version`) in `area`, a rectangle of the
    /// panel's size; without a font it has no text.
    void rebuild(const LearningFigures& figures, unsigned long version, const sf::FloatRect& area,
                 const sf::Font* font);

    /// Draws the drawing last built.
    void draw(sf::RenderTarget& target) const;

private:
    std::optional<unsigned long> builtVersion;
    sf::FloatRect builtArea;
    PanelCanvas canvas;
};
