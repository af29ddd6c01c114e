/*
 * Turns one ladybug's figures and network into a panel made of two canvases laid over each other.
 * The show method compares the ladybug, place and font with those it last built for, redoes the
 * wiring canvas only when weights, ladybug, place or font differ, and redoes the activity canvas
 * whenever anything differs. Both canvases take their positions from placesOf with the same
 * corner, which is what makes the coloured discs fall inside the rims drawn beneath them. Drawing
 * then lays the wiring down first and the activity over it.
 */
#include "ui/NetworkPanel.hpp"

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
// Alpha 170 lets connections that cross show through one another.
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
constexpr float outputTop = 150.0f;
constexpr float outputBottom = 220.0f;
// The lowest neuron reaches 296 + 13 = 309 px, so the key at 312 stands just clear of it and still
// fits the panel's 330 px.
constexpr float keyRow = 312.0f;

constexpr float ringRadius = 24.0f;
constexpr float ringThickness = 3.0f;

sf::Color activationColour(double activation)
{
    // The clamp keeps the mix inside the two colours, so values outside 0 to 1 show as plain white
    // or amber. An activation of 0.5 gives green 255 − 79 × 0.5 = 215.5, rounded to 216, and blue
    // 255 − 215 × 0.5 = 147.5, rounded to 148.
    const double a = std::clamp(activation, 0.0, 1.0);
    const auto mix = [a](sf::Uint8 from, sf::Uint8 to) {
        return static_cast<sf::Uint8>(std::lround(from + (to - from) * a));
    };
    return {mix(quiet.r, lively.r), mix(quiet.g, lively.g), mix(quiet.b, lively.b)};
}

/// `count` places spread evenly from `top` to `bottom`, or the middle for one.
std::vector<float> spread(std::size_t count, float top, float bottom)
{
    std::vector<float> rows;
    // The single place is a case of its own because count − 1 would divide by zero; a count of
    // zero gives no rows. Six inputs and their bias make 7 rows from 72 to 296, 224 / 6 ≈ 37.3 px
    // apart.
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(count == 1 ? (top + bottom) / 2.0f
                                  : top + (bottom - top) * static_cast<float>(i) / static_cast<float>(count - 1));
    return rows;
}

void connect(PanelCanvas& canvas, sf::Vector2f from, sf::Vector2f to, double weight)
{
    // Weights beyond ±10 are capped, so no line is wider than 4 px. A weight of −5 has strength
    // 0.5 and gives a red line of 0.6 + 3.4 × 0.5 = 2.3 px; a weight of 0 still shows, as the
    // thinnest blue line.
    const float strength = static_cast<float>(std::min(std::fabs(weight), strongest) / strongest);
    canvas.line(from, to, thinnest + widening * strength, weight < 0.0 ? negative : positive);
}

void bias(PanelCanvas& canvas, sf::Vector2f centre)
{
    // The grey square is 2 px smaller than the dark one below it, which leaves a rim of 1 px.
    canvas.rectangle({centre.x - 9.0f, centre.y - 9.0f, 18.0f, 18.0f}, nodeEdge);
    canvas.rectangle({centre.x - 8.0f, centre.y - 8.0f, 16.0f, 16.0f}, biasFill);
    canvas.text("1", {centre.x, centre.y - 7.0f}, valueSize, PanelCanvas::ink, Align::Centre);
}

/// Where each neuron of a network stands in the panel at `corner`, column by column: the inputs,
/// then each layer's neurons. A column that feeds another ends with its constant bias.
std::vector<std::vector<sf::Vector2f>> placesOf(const NetworkTrace& network, sf::Vector2f corner)
{
    // The input column exists even for a network without layers, and with its bias it holds at
    // least one place, so drawWiring may call back() on it.
    std::vector<std::vector<sf::Vector2f>> columns(1);
    for (const float y : spread(network.inputs.size() + 1, corner.y + networkTop, corner.y + networkBottom))
        columns[0].emplace_back(corner.x + inputColumn, y);
    const float columnX[] = {hiddenColumn, outputColumn};
    // The bound of 2 keeps l inside columnX; layers after the second get no column and so are not
    // drawn.
    for (std::size_t l = 0; l < network.layers.size() && l < 2; ++l) {
        const std::size_t count = network.layers[l].outputs.size();
        // The output layer has no bias after it; it stands about the middle of the column.
        const std::vector<float> rows = l + 1 == network.layers.size()
            ? spread(count, corner.y + outputTop, corner.y + outputBottom)
            : spread(count + 1, corner.y + networkTop, corner.y + networkBottom);
        columns.emplace_back();
        for (const float y : rows)
            columns.back().emplace_back(corner.x + columnX[l], y);
    }
    return columns;
}

/// Whether two networks have the same weights: the same wiring drawing.
bool sameWeights(const NetworkTrace& a, const NetworkTrace& b)
{
    // Comparing the layer counts first keeps the index into b valid in the loop below.
    if (a.layers.size() != b.layers.size())
        return false;
    for (std::size_t l = 0; l < a.layers.size(); ++l) {
        if (a.layers[l].weights != b.layers[l].weights)
            return false;
    }
    return true;
}
}

// drawWiring pairs these names with the inputs by index alone, so a change of order here would
// mislabel neurons without any other sign.
const std::array<NetworkPanel::InputLabel, 6> NetworkPanel::inputLabels{{
    {"food ahead", 0.0},
    {"food right", 120.0},
    {"food left", 240.0},
    {"hazard ahead-left", 300.0},
    {"hazard ahead-right", 60.0},
    {"hazard behind", 180.0},
}};

const std::array<const char*, 2> NetworkPanel::outputLabels{{"turn right", "turn left"}};

bool InspectedLadybug::operator==(const InspectedLadybug& other) const
{
    // Figures are compared exactly, so the smallest change counts as a new state. A NaN fitness or
    // energy is unequal even to itself and makes show rebuild the activity at each call.
    return id == other.id && network == other.network && fitness == other.fitness && energy == other.energy &&
        rank == other.rank && population == other.population && elite == other.elite;
}

bool NetworkPanel::show(const InspectedLadybug& ladybug, const sf::FloatRect& area, const sf::Font* font)
{
    if (shown && *shown == ladybug && shownArea == area && shownFont == font)
        return false;
    // The wiring changes with the genes, at a generation's end; the activations at every step.
    if (!shown || shown->id != ladybug.id || !sameWeights(shown->network, ladybug.network) ||
        shownArea != area || shownFont != font)
        drawWiring(ladybug, area, font);
    // The record is replaced only after the wiring test above, which needs the previous ladybug's
    // weights to compare with.
    shown = ladybug;
    shownArea = area;
    shownFont = font;
    drawActivity(ladybug, area, font);
    return true;
}

void NetworkPanel::drawWiring(const InspectedLadybug& ladybug, const sf::FloatRect& area, const sf::Font* font)
{
    // The ground must come first, since shapes added later cover earlier ones.
    wiring.startPanel(area, font);
    const float left = area.left;
    const float top = area.top;
    const float labelSize = PanelCanvas::labelSize;
    wiring.text("inputs", {left + inputColumn, top + 46.0f}, labelSize, PanelCanvas::softInk, Align::Centre);
    wiring.text("hidden", {left + hiddenColumn, top + 46.0f}, labelSize, PanelCanvas::softInk, Align::Centre);
    wiring.text("outputs", {left + outputColumn, top + 46.0f}, labelSize, PanelCanvas::softInk, Align::Centre);

    const NetworkTrace& network = ladybug.network;
    const std::vector<std::vector<sf::Vector2f>> columns = placesOf(network, {left, top});
    // Layer l joins column l to column l + 1. placesOf makes one column more than the layers it
    // places, so the index into the layers stays in range.
    for (std::size_t l = 0; l + 1 < columns.size(); ++l) {
        const std::vector<sf::Vector2f>& sources = columns[l];
        const std::vector<sf::Vector2f>& places = columns[l + 1];
        const NetworkTrace::Layer& layer = network.layers[l];
        for (std::size_t n = 0; n < layer.weights.size(); ++n) {
            const std::vector<double>& block = layer.weights[n];
            // Each block starts with the bias weight, while the bias stands last in its column.
            // With six inputs, block[0] starts at sources[6], block[1] at sources[0] and block[6]
            // at sources[5].
            connect(wiring, sources.back(), places[n], block[0]);
            // Stopping at sources.size() keeps k − 1 short of the last place, which is the bias
            // and already has its line.
            for (std::size_t k = 1; k < block.size() && k < sources.size(); ++k)
                connect(wiring, sources[k - 1], places[n], block[k]);
        }
    }
    // Rims and bias squares follow the connections so that they cover the line ends, which run to
    // the neurons' centres.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::size_t neurons = c == 0 ? network.inputs.size() : network.layers[c - 1].outputs.size();
        for (std::size_t n = 0; n < neurons; ++n)
            wiring.circle(columns[c][n], nodeRadius, nodeEdge);
        // A column with more places than neurons ends with a bias; the output column has none.
        if (columns[c].size() > neurons)
            bias(wiring, columns[c].back());
    }
    for (std::size_t i = 0; i < network.inputs.size() && i < inputLabels.size(); ++i)
        wiring.text(inputLabels[i].name, {columns[0][i].x - nodeRadius - 6.0f, columns[0][i].y - 7.0f}, labelSize,
                    PanelCanvas::ink, Align::Right);
    wiring.text("bias", {columns[0].back().x - nodeRadius - 6.0f, columns[0].back().y - 7.0f}, labelSize,
                PanelCanvas::softInk, Align::Right);
    // Only a network with one hidden and one output layer has three columns. With fewer, the last
    // column is not at the output position and gets no output names.
    if (columns.size() == 3) {
        for (std::size_t n = 0; n < columns[2].size() && n < outputLabels.size(); ++n)
            wiring.text(outputLabels[n], {columns[2][n].x + nodeRadius + 5.0f, columns[2][n].y - 7.0f}, labelSize,
                        PanelCanvas::ink);
    }

    const float key = top + keyRow;
    wiring.line({left + padding, key + 7.0f}, {left + padding + 18.0f, key + 7.0f}, 3.0f, positive);
    wiring.text("positive", {left + padding + 23.0f, key}, labelSize, PanelCanvas::softInk);
    wiring.line({left + 90.0f, key + 7.0f}, {left + 108.0f, key + 7.0f}, 3.0f, negative);
    wiring.text("negative weight, thicker when stronger", {left + 113.0f, key}, labelSize, PanelCanvas::softInk);
    // Baking comes last, because a baked canvas shows its picture alone and would leave out
    // anything added afterwards.
    wiring.bake();
}

void NetworkPanel::drawActivity(const InspectedLadybug& ladybug, const sf::FloatRect& area, const sf::Font* font)
{
    // A plain start, without a ground: startPanel would paint an opaque white sheet over the
    // wiring. This canvas is not baked either, as its contents may change at every step.
    activity.start(area, font);
    const float left = area.left;
    const float top = area.top;
    activity.text("Ladybug " + std::to_string(ladybug.id) + ": rank " + std::to_string(ladybug.rank) + " of " +
                      std::to_string(ladybug.population) + " by fitness now",
                  {left + padding, top + 6.0f}, PanelCanvas::titleSize, ring);
    // Elite is what the last breeding did with it, not where its fitness stands now.
    activity.text("fitness " + PanelCanvas::fixed(ladybug.fitness, 2) + "    energy " +
                      PanelCanvas::fixed(ladybug.energy, 1) +
                      (ladybug.elite ? "    elite: kept unchanged at the last breeding"
                                     : "    not elite: new genes at the last breeding"),
                  {left + padding, top + 26.0f}, PanelCanvas::labelSize, PanelCanvas::ink);

    const NetworkTrace& network = ladybug.network;
    // The places are worked out again from the same network shape and corner as in drawWiring, so
    // no positions need to be stored between the two.
    const std::vector<std::vector<sf::Vector2f>> columns = placesOf(network, {left, top});
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::vector<double>& values = c == 0 ? network.inputs : network.layers[c - 1].outputs;
        for (std::size_t n = 0; n < values.size(); ++n) {
            const sf::Vector2f centre = columns[c][n];
            // A disc 1 px smaller than the rim's leaves the dark edge visible. Only the colour is
            // clamped; the number written over it is the value itself.
            activity.circle(centre, nodeRadius - 1.0f, activationColour(values[n]));
            activity.text(PanelCanvas::fixed(values[n], 2), {centre.x, centre.y - 7.0f}, valueSize, PanelCanvas::ink,
                          Align::Centre);
        }
    }
}

void NetworkPanel::draw(sf::RenderTarget& target) const
{
    // The wiring carries the opaque ground, so the reverse order would hide the activity.
    wiring.draw(target);
    activity.draw(target);
}

void NetworkPanel::drawRing(sf::RenderTarget& target, sf::Vector2f centre)
{
    // An outline of positive thickness grows outwards from the circle, so a radius of 21 with 3 px
    // of outline ends at 24. The origin at the radius makes the position mean the centre.
    sf::CircleShape circle(ringRadius - ringThickness);
    circle.setOrigin(ringRadius - ringThickness, ringRadius - ringThickness);
    circle.setPosition(centre);
    circle.setFillColor(sf::Color::Transparent);
    circle.setOutlineThickness(ringThickness);
    circle.setOutlineColor(ring);
    target.draw(circle);
}
