/*
 * Collects coloured triangles and texts, then either draws them directly or renders them once to a
 * texture that is drawn as a single sprite. A drawing begins with start or startPanel, goes on
 * with shapes and texts in any mix, may end with bake, and can then be drawn repeatedly. Among the
 * shapes, later ones cover earlier ones, and texts lie over all shapes whatever the order of
 * calls. The font is not owned: the stored texts refer to it, so it must outlive them.
 */
#include "ui/PanelCanvas.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {
/// Sides of the polygons that stand for circles: round enough at the panels' sizes.
constexpr int circleSides = 24;
constexpr float fullTurn = 6.2831853f;
// Opaque: ladybugs passing under a panel would show as ghosts among its points.
const sf::Color groundFill(255, 255, 255, 255);
const sf::Color groundEdge(0, 0, 0, 90);
constexpr float groundEdgeWidth = 1.0f;
}

const sf::Color PanelCanvas::ink(30, 30, 30);
const sf::Color PanelCanvas::softInk(90, 90, 90);

std::string PanelCanvas::fixed(double value, int decimals)
{
    if (std::isnan(value))
        return "-";
    std::ostringstream text;
    // The classic locale gives a decimal point and no digit grouping, whatever the program's
    // global locale.
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(decimals) << value;
    // With one decimal, −0.04 is written as "-0.0" and returned as "0.0", while −0.14 keeps its
    // sign as "-0.1".
    const std::string written = text.str();
    // A small negative figure rounds to a zero with a sign.
    return written.find_first_not_of("-0.") == std::string::npos && written[0] == '-' ? written.substr(1) : written;
}

void PanelCanvas::start(const sf::FloatRect& area, const sf::Font* textFont)
{
    // The picture itself is kept, so that a later bake of the same size can reuse its texture;
    // clearing the flag is enough to stop draw from showing it.
    panel = area;
    baked = false;
    font = textFont;
    shapes.clear();
    texts.clear();
}

void PanelCanvas::startPanel(const sf::FloatRect& area, const sf::Font* textFont)
{
    start(area, textFont);
    rectangle(area, groundFill);
    frame(area, groundEdgeWidth, groundEdge);
}


void PanelCanvas::rectangle(const sf::FloatRect& area, sf::Color colour)
{
    const sf::Vector2f a(area.left, area.top);
    const sf::Vector2f b(area.left + area.width, area.top);
    const sf::Vector2f c(area.left + area.width, area.top + area.height);
    const sf::Vector2f d(area.left, area.top + area.height);
    // Two triangles that share the diagonal from a to c make the rectangle.
    for (const sf::Vector2f& corner : {a, b, c, a, c, d})
        shapes.append(sf::Vertex(corner, colour));
}

void PanelCanvas::line(sf::Vector2f from, sf::Vector2f to, float thickness, sf::Color colour)
{
    const sf::Vector2f along = to - from;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // Without a length there is no direction, and the division below would be by zero. The negated
    // test turns away NaN as well.
    if (!(length > 0.0f))
        return;
    // The stroke's direction turned by a quarter and scaled to half the thickness. From (0, 0) to
    // (10, 0) at thickness 4 it is (0, 2), so the corners lie at y = 2 and y = −2.
    const sf::Vector2f across(-along.y / length * thickness / 2.0f, along.x / length * thickness / 2.0f);
    const sf::Vector2f a = from + across;
    const sf::Vector2f b = to + across;
    const sf::Vector2f c = to - across;
    const sf::Vector2f d = from - across;
    for (const sf::Vector2f& corner : {a, b, c, a, c, d})
        shapes.append(sf::Vertex(corner, colour));
}

void PanelCanvas::frame(const sf::FloatRect& area, float thickness, sf::Color colour)
{
    const float right = area.left + area.width;
    const float bottom = area.top + area.height;
    // The top and bottom strips take the full width and the side strips only the height between
    // them. Overlapping corners would show darker in a translucent colour such as the panel's
    // edge.
    rectangle({area.left, area.top, area.width, thickness}, colour);
    rectangle({area.left, bottom - thickness, area.width, thickness}, colour);
    rectangle({area.left, area.top + thickness, thickness, area.height - 2.0f * thickness}, colour);
    rectangle({right - thickness, area.top + thickness, thickness, area.height - 2.0f * thickness}, colour);
}

void PanelCanvas::circle(sf::Vector2f centre, float radius, sf::Color colour, float thickness)
{
    // A ring as thick as its radius or thicker has no hole left and is drawn as a disc. Radius 10
    // with thickness 3 leaves a hole of radius 7.
    const float inner = thickness > 0.0f ? radius - thickness : 0.0f;
    for (int i = 0; i < circleSides; ++i) {
        const float a0 = fullTurn * static_cast<float>(i) / circleSides;
        const float a1 = fullTurn * static_cast<float>(i + 1) / circleSides;
        const sf::Vector2f u0(std::cos(a0), std::sin(a0));
        const sf::Vector2f u1(std::cos(a1), std::sin(a1));
        const sf::Vector2f outer0 = centre + u0 * radius;
        const sf::Vector2f outer1 = centre + u1 * radius;
        if (inner > 0.0f) {
            const sf::Vector2f inner0 = centre + u0 * inner;
            const sf::Vector2f inner1 = centre + u1 * inner;
            for (const sf::Vector2f& corner : {outer0, outer1, inner1, outer0, inner1, inner0})
                shapes.append(sf::Vertex(corner, colour));
        } else {
            for (const sf::Vector2f& corner : {centre, outer0, outer1})
                shapes.append(sf::Vertex(corner, colour));
        }
    }
}

void PanelCanvas::text(const std::string& content, sf::Vector2f at, unsigned size, sf::Color colour, Align align)
{
    if (!font)
        return;
    sf::Text text(content, *font, size);
    text.setFillColor(colour);
    // The width is known only once the text is laid out. At x = 100, a text 30 px wide starts at
    // 85 when centred and at 70 when aligned right.
    const sf::FloatRect bounds = text.getLocalBounds();
    float x = at.x;
    if (align == Align::Centre)
        x -= bounds.width / 2.0f;
    else if (align == Align::Right)
        x -= bounds.width;
    // Whole pixels keep the glyphs sharp; the bounds' left is the first glyph's bearing.
    text.setPosition(std::round(x - bounds.left), std::round(at.y));
    texts.push_back(text);
}

void PanelCanvas::bake()
{
    // Rounding up keeps a fractional last row or column from being cut off.
    const sf::Vector2u size(static_cast<unsigned>(std::ceil(panel.width)), static_cast<unsigned>(std::ceil(panel.height)));
    if (!picture || picture->getSize() != size) {
        picture = std::make_unique<sf::RenderTexture>();
        // On failure baked stays false, so draw falls back to the parts, and the empty pointer
        // makes the next bake try again.
        if (!picture->create(size.x, size.y)) {
            picture.reset();
            return;
        }
    }
    // Alpha blending onto a transparent picture leaves its colours multiplied by their alpha,
    // which the frame then lays over the field as they are.
    picture->clear(sf::Color::Transparent);
    sf::RenderStates states;
    // Shapes and texts are in window pixels; the shift brings the panel's corner to the picture's
    // origin.
    states.transform.translate(-panel.left, -panel.top);
    picture->draw(shapes, states);
    for (const sf::Text& text : texts)
        picture->draw(text, states);
    // The texture holds the finished drawing only after display.
    picture->display();
    baked = true;
}

void PanelCanvas::draw(sf::RenderTarget& target) const
{
    if (baked) {
        // The flag is set only at the end of a successful bake, so the picture exists here. Its
        // colours already carry their alpha: a 210 at alpha 170 was stored as 140, and ordinary
        // alpha blending would darken it again to about 93.
        sf::Sprite sprite(picture->getTexture());
        sprite.setPosition(panel.left, panel.top);
        target.draw(sprite, sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha));
        return;
    }
    target.draw(shapes);
    for (const sf::Text& text : texts)
        target.draw(text);
}
