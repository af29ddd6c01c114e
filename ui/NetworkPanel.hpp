#pragma once

#include "actors/Actor.hpp"
#include "brain/NetworkTrace.hpp"
#include "ui/PanelCanvas.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <array>
#include <cstddef>
#include <optional>

/// What the inspector shows of one ladybug, in plain figures.
struct InspectedLadybug {
    ActorId id = 0;
    /// Its network on what it last sensed: inputs, hidden and output neurons, every weight.
    NetworkTrace network;
    double fitness = 0.0;
    double energy = 0.0;
    /// 1 for the fittest of the population; ladybugs of equal fitness share a rank.
    std::size_t rank = 0;
    std::size_t population = 0;
    /// Among the elite that the elite view shows opaque.
    bool elite = false;

    bool operator==(const InspectedLadybug& other) const;
};

/// The ladybug inspector: an opaque panel with one ladybug's figures and its network live,
/// inputs labelled, every neuron with its activation, and every weight a connection coloured by
/// its sign and drawn thicker with its size; and a ring around the ladybug in the field.
class NetworkPanel {
public:
    /// The panel's size in pixels.
    static constexpr float width = 440.0f;
    static constexpr float height = 330.0f;

    /// An input's name and the direction its receptor is centred on, in degrees clockwise from
    /// the ladybug's heading: it responds to directions less than 120° from there.
    struct InputLabel {
        const char* name;
        double axis;
    };
    /// The ladybugs' six inputs in network order.
    static const std::array<InputLabel, 6> inputLabels;
    /// The two outputs: the first turns the ladybug clockwise, the second the other way.
    static const std::array<const char*, 2> outputLabels;

    /// Builds the panel for `ladybug` in `area`, a rectangle of the panel's size, unless it shows
    /// just that already; without a font it has no text. True when it was built anew.
    bool show(const InspectedLadybug& ladybug, const sf::FloatRect& area, const sf::Font* font);

    /// Draws the panel last built.
    void draw(sf::RenderTarget& target) const;

    /// Draws the ring that marks the inspected ladybug at `centre`.
    static void drawRing(sf::RenderTarget& target, sf::Vector2f centre);

private:
    /// The ground, the connections, the neurons' rims and the labels: baked, as they change
    /// only with the genes.
    void drawWiring(const InspectedLadybug& ladybug, const sf::FloatRect& area, const sf::Font* font);
    /// The figures and the neurons' activations, drawn over the wiring at every frame.
    void drawActivity(const InspectedLadybug& ladybug, const sf::FloatRect& area, const sf::Font* font);

    std::optional<InspectedLadybug> shown;
    sf::FloatRect shownArea;
    const sf::Font* shownFont = nullptr;
    PanelCanvas wiring;
    PanelCanvas activity;
};
