/*
 * Lays out one ladybug's figures and its neural network on a canvas, and draws a ring in the
 * field. `show` rebuilds the canvas only when the ladybug, the place or the font has changed, and
 * `draw` puts the last build on the target. A build first works out the neurons' places column by
 * column, drawing the connections as it goes, and then draws the neurons and labels over the line
 * ends. `drawRing` needs none of that state.
 */
#include "ui/LadybugInspector.hpp"

#include <SFML/Graphics/CircleShape.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
using Align = PanelCanvas::Align;

const sf::Color nodeEdge(40, 40, 40);
/// A neuron's fill goes from white at activation 0 to amber at 1.
const sf::Color quiet(255, 255, 255);
const sf::Color lively(255, 176, 40);
const sf::Color biasFill(215, 215, 215);
const sf::Color positive(40, 100, 220, 170);
const sf::Color negative(215, 50, 40, 170);
const sf::Color ring(20, 70, 200);

constexpr unsigned valueSize = 10;
constexpr float padding = 10.0f;
constexpr float nodeRadius = 13.0f;
/// Genes run from −10 to 10: a connection of weight w is 0.6 + 3.4 × |w| / 10 px wide.
constexpr float thinnest = 0.6f;
constexpr float widening = 3.4f;
constexpr double strongest = 10.0;

// Places inside the panel, from its top-left corner.
constexpr float inputColumn = 140.0f;
constexpr float hiddenColumn = 268.0f;
constexpr float outputColumn = 362.0f;
constexpr float networkTop = 72.0f;
constexpr float networkBottom = 296.0f;
constexpr float keyRow = 312.0f;

constexpr float ringRadius = 24.0f;
constexpr float ringThickness = 3.0f;

// An activation outside 0 to 1 takes the colour of the nearer end. Halfway, 0.5 gives red 255,
// green 255 − 39.5 rounded to 216 and blue 255 − 107.5 rounded to 148.
sf::Color activationColour(double activation)
{
    const double a = std::clamp(activation, 0.0, 1.0);
    // The bytes become `int` before the subtraction, so a channel that falls towards amber gives a
    // negative step instead of wrapping round.
    const auto mix = [a](sf::Uint8 from, sf::Uint8 to) {
        return static_cast<sf::Uint8>(std::lround(from + (to - from) * a));
    };
    return {mix(quiet.r, lively.r), mix(quiet.g, lively.g), mix(quiet.b, lively.b)};
}

/// `count` places spread evenly from `top` to `bottom`, or the middle for one.
std::vector<float> spread(std::size_t count, float top, float bottom)
{
    std::vector<float> rows;
    // Seven places from 72 to 296 stand 224 / 6, about 37.3 px, apart, both ends included. A count
    // of one is handled apart because it would divide by zero; a count of zero gives no places.
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(count == 1 ? (top + bottom) / 2.0f
                                  : top + (bottom - top) * static_cast<float>(i) / static_cast<float>(count - 1));
    return rows;
}

void connect(PanelCanvas& canvas, sf::Vector2f from, sf::Vector2f to, double weight)
{
    const float strength = static_cast<float>(std::min(std::fabs(weight), strongest) / strongest);
    canvas.line(from, to, thinnest + widening * strength, weight < 0.0 ? negative : positive);
}

void neuron(PanelCanvas& canvas, sf::Vector2f centre, double activation)
{
    // The smaller disc over the dark one leaves an edge 1 px wide. The number is the activation as
    // given, even where the colour has reached its limit.
    canvas.circle(centre, nodeRadius, nodeEdge);
    canvas.circle(centre, nodeRadius - 1.0f, activationColour(activation));
    canvas.text(PanelCanvas::fixed(activation, 2), {centre.x, centre.y - 7.0f}, valueSize, PanelCanvas::ink, Align::Centre);
}

void bias(PanelCanvas& canvas, sf::Vector2f centre)
{
    // A square sets the constant source apart from the round neurons; its value is 1 in every
    // network.
    canvas.rectangle({centre.x - 9.0f, centre.y - 9.0f, 18.0f, 18.0f}, nodeEdge);
    canvas.rectangle({centre.x - 8.0f, centre.y - 8.0f, 16.0f, 16.0f}, biasFill);
    canvas.text("1", {centre.x, centre.y - 7.0f}, valueSize, PanelCanvas::ink, Align::Centre);
}
}

// Label i names `network.inputs[i]`, so the order here must follow the order of the network's
// inputs. Inputs past the sixth are drawn without a name.
const std::array<LadybugInspector::InputLabel, 6> LadybugInspector::inputLabels{{
    {"food ahead", 0.0},
    {"food right", 120.0},
    {"food left", 240.0},
    {"hazard ahead-left", 300.0},
    {"hazard ahead-right", 60.0},
    {"hazard behind", 180.0},
}};

const std::array<const char*, 2> LadybugInspector::outputLabels{{"turn right", "turn left"}};

// Compares every value that `show` puts on the panel. A field added to the panel must be added
// here too, or a change in it alone would leave the old picture standing.
bool InspectedLadybug::operator==(const InspectedLadybug& other) const
{
    return id == other.id && network == other.network && fitness == other.fitness && energy == other.energy &&
        rank == other.rank && population == other.population && elite == other.elite;
}

void LadybugInspector::show(const InspectedLadybug& ladybug, const sf::FloatRect& area, const sf::Font* font)
{
    // The font is compared by address, not by content.
    if (shown && *shown == ladybug && shownArea == area && shownFont == font)
        return;
    shown = ladybug;
    shownArea = area;
    shownFont = font;
    canvas.startPanel(area, font);
    const float left = area.left;
    const float top = area.top;

    canvas.text("Ladybug " + std::to_string(ladybug.id) + ": rank " + std::to_string(ladybug.rank) + " of " +
                    std::to_string(ladybug.population) + (ladybug.elite ? ", elite" : ", not elite"),
                {left + padding, top + 6.0f}, PanelCanvas::titleSize, ring);
    canvas.text("fitness " + PanelCanvas::fixed(ladybug.fitness, 2) + "    energy " + PanelCanvas::fixed(ladybug.energy, 1),
                {left + padding, top + 26.0f}, PanelCanvas::labelSize, PanelCanvas::ink);
    canvas.text("inputs", {left + inputColumn, top + 46.0f}, PanelCanvas::labelSize, PanelCanvas::softInk, Align::Centre);
    canvas.text("hidden", {left + hiddenColumn, top + 46.0f}, PanelCanvas::labelSize, PanelCanvas::softInk, Align::Centre);
    canvas.text("outputs", {left + outputColumn, top + 46.0f}, PanelCanvas::labelSize, PanelCanvas::softInk, Align::Centre);

    const NetworkTrace& network = ladybug.network;
    // Each column's sources, their constant bias last: the network's inputs, then the hidden layer.
    std::vector<std::vector<sf::Vector2f>> columns;
    // One place more than there are inputs: the last, lowest one is the bias.
    std::vector<sf::Vector2f> inputs;
    for (const float y : spread(network.inputs.size() + 1, top + networkTop, top + networkBottom))
        inputs.emplace_back(left + inputColumn, y);
    columns.push_back(inputs);
    const float columnX[] = {hiddenColumn, outputColumn};
    // Two layers at most are drawn, which also keeps `columnX[l]` within its two entries.
    for (std::size_t l = 0; l < network.layers.size() && l < 2; ++l) {
        const NetworkTrace::Layer& layer = network.layers[l];
        const bool last = l + 1 == network.layers.size();
        // The output layer has no bias after it; it stands in the middle of the hidden column's height.
        const std::vector<float> rows = last
            ? spread(layer.outputs.size(), top + 150.0f, top + 220.0f)
            : spread(layer.outputs.size() + 1, top + networkTop, top + networkBottom);
        std::vector<sf::Vector2f> places;
        for (const float y : rows)
            places.emplace_back(left + columnX[l], y);
        // This refers to an element of `columns`, so it must not be used after the `push_back`
        // below, which may move the elements.
        const std::vector<sf::Vector2f>& sources = columns.back();
        // Each block holds the weights into neuron n: `block[0]` from the bias, `block[k]` from
        // source k − 1. With six inputs, `block[0]` starts at `sources[6]` and `block[1]` to
        // `block[6]` at `sources[0]` to `sources[5]`. A block must not be empty, and there must be
        // no more blocks than outputs.
        for (std::size_t n = 0; n < layer.weights.size(); ++n) {
            const std::vector<double>& block = layer.weights[n];
            connect(canvas, sources.back(), places[n], block[0]);
            // The bound on the sources leaves out the bias, which is already connected; weights
            // beyond the sources are not drawn.
            for (std::size_t k = 1; k < block.size() && k - 1 < sources.size() - 1; ++k)
                connect(canvas, sources[k - 1], places[n], block[k]);
        }
        columns.push_back(places);
    }

    for (std::size_t i = 0; i < network.inputs.size(); ++i) {
        const sf::Vector2f at = columns[0][i];
        neuron(canvas, at, network.inputs[i]);
        if (i < inputLabels.size())
            canvas.text(inputLabels[i].name, {at.x - nodeRadius - 6.0f, at.y - 7.0f}, PanelCanvas::labelSize, PanelCanvas::ink, Align::Right);
    }
    bias(canvas, columns[0].back());
    canvas.text("bias", {columns[0].back().x - nodeRadius - 6.0f, columns[0].back().y - 7.0f}, PanelCanvas::labelSize, PanelCanvas::softInk,
                Align::Right);
    // Layer l stands in column l + 1, since column 0 holds the inputs.
    for (std::size_t l = 0; l < network.layers.size() && l < 2; ++l) {
        const std::vector<double>& outputs = network.layers[l].outputs;
        for (std::size_t n = 0; n < outputs.size(); ++n)
            neuron(canvas, columns[l + 1][n], outputs[n]);
        // A place without an output is the bias that feeds the next layer; the last layer has
        // none.
        if (columns[l + 1].size() > outputs.size())
            bias(canvas, columns[l + 1].back());
    }
    // Only with exactly two layers is column 2 the output layer: with one it does not exist, and
    // with more it is another hidden layer.
    if (network.layers.size() == 2) {
        const std::vector<sf::Vector2f>& outputs = columns[2];
        for (std::size_t n = 0; n < outputs.size() && n < outputLabels.size(); ++n)
            canvas.text(outputLabels[n], {outputs[n].x + nodeRadius + 5.0f, outputs[n].y - 7.0f}, PanelCanvas::labelSize, PanelCanvas::ink);
    }

    // The key's two samples share one width, 3 px, so that they differ in colour alone.
    canvas.line({left + padding, top + keyRow + 7.0f}, {left + padding + 18.0f, top + keyRow + 7.0f}, 3.0f,
                positive);
    canvas.text("positive", {left + padding + 23.0f, top + keyRow}, PanelCanvas::labelSize, PanelCanvas::softInk);
    canvas.line({left + 90.0f, top + keyRow + 7.0f}, {left + 108.0f, top + keyRow + 7.0f}, 3.0f, negative);
    canvas.text("negative weight, thicker when stronger", {left + 113.0f, top + keyRow}, PanelCanvas::labelSize, PanelCanvas::softInk);
}

void LadybugInspector::draw(sf::RenderTarget& target) const
{
    canvas.draw(target);
}

void LadybugInspector::drawRing(sf::RenderTarget& target, sf::Vector2f centre)
{
    // SFML draws a positive outline outside the radius, so a circle of 21 px with a 3 px outline
    // reaches the ring's 24 px. The origin at 21 puts its centre on `centre`.
    sf::CircleShape circle(ringRadius - ringThickness);
    circle.setOrigin(ringRadius - ringThickness, ringRadius - ringThickness);
    circle.setPosition(centre);
    circle.setFillColor(sf::Color::Transparent);
    circle.setOutlineThickness(ringThickness);
    circle.setOutlineColor(ring);
    target.draw(circle);
}
