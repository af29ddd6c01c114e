#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <memory>
#include <string>
#include <vector>

/// A drawing of flat shapes and texts, built piece by piece and then drawn as often as needed:
/// all shapes go into one vertex array, drawn before the texts. Coordinates are window pixels.
/// A drawing that stays the same for many frames is baked into a picture of its own, which a
/// frame then draws as one quad.
class PanelCanvas {
public:
    /// How a text stands to the point it is given: its left edge, its middle or its right edge.
    enum class Align { Left, Centre, Right };

    /// The panels' text: titles, labels, and the faded labels of axes and keys.
    static constexpr unsigned titleSize = 14;
    static constexpr unsigned labelSize = 11;
    static const sf::Color ink;
    static const sf::Color softInk;

    /// A figure with `decimals` decimals ("-" for NaN), never "-0".
    static std::string fixed(double value, int decimals);

    /// Forgets everything built and starts a drawing of the panel over `area`. Texts will use
    /// `font`; none are kept without one.
    void start(const sf::FloatRect& area, const sf::Font* font);

    /// `start`, then the panel's opaque white ground with a thin edge, which hides the field
    /// beneath.
    void startPanel(const sf::FloatRect& area, const sf::Font* font);

    void rectangle(const sf::FloatRect& area, sf::Color colour);

    /// A straight stroke from `from` to `to`, `thickness` pixels wide.
    void line(sf::Vector2f from, sf::Vector2f to, float thickness, sf::Color colour);

    /// The outline of a rectangle, `thickness` pixels wide, inside its edges.
    void frame(const sf::FloatRect& area, float thickness, sf::Color colour);

    /// A filled disc, or a ring `thickness` pixels wide inside the radius when thickness > 0.
    void circle(sf::Vector2f centre, float radius, sf::Color colour, float thickness = 0.0f);

    /// A line of text whose top stands at `at.y`, placed along x by `align`; nothing without a font.
    void text(const std::string& content, sf::Vector2f at, unsigned size, sf::Color colour,
              Align align = Align::Left);

    /// Draws what was built into a picture of the panel's size, which `draw` shows from then on
    /// until the next `startPanel`. Without a picture (none could be made) `draw` draws the parts.
    void bake();

    void draw(sf::RenderTarget& target) const;

private:
    sf::FloatRect panel;
    std::unique_ptr<sf::RenderTexture> picture;
    bool baked = false;
    const sf::Font* font = nullptr;
    sf::VertexArray shapes{sf::Triangles};
    std::vector<sf::Text> texts;
};
