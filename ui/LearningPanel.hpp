#pragma once

#include "ui/PanelCanvas.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

/// One point of a series of the learning chart: one generation, or several neighbouring ones
/// merged when the history is long.
struct ChartPoint {
    /// The generation, or the middle of the merged ones.
    double generation = 0.0;
    /// The lowest and highest figure of the merged generations (equal for one generation); NaN
    /// when none of them has a figure.
    double low = std::numeric_limits<double>::quiet_NaN();
    double high = std::numeric_limits<double>::quiet_NaN();
    /// The moving average at the last of them; NaN when it has none.
    double average = std::numeric_limits<double>::quiet_NaN();
};

/// A series of the learning chart, oldest point first.
struct ChartSeries {
    std::vector<ChartPoint> points;
    /// The last generation's figure and moving average; NaN when it has none.
    double latest = std::numeric_limits<double>::quiet_NaN();
    double latestAverage = std::numeric_limits<double>::quiet_NaN();
};

/// What the learning panel shows, in plain figures.
struct LearningFigures {
    ChartSeries best;
    ChartSeries average;
    ChartSeries pursuit;
    /// The first and last generation of the history, and how many generations it holds.
    int firstGeneration = 0;
    int lastGeneration = 0;
    std::size_t generations = 0;
    /// The generation of the population whose load started the history; none for a history
    /// since the start.
    std::optional<int> loadedGeneration;
};

/// The learning panel: an opaque chart of best and average fitness and of pursuit
/// efficiency over the generations, each series' moving average bold over its faint raw
/// figures, with axes, a legend and the latest figures. Its drawing is built once per change
/// of the figures or of its place and then only drawn.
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
