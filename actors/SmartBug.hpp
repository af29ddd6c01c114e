#pragma once

#include "actors/Actor.hpp"
#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "brain/NeuralNet.hpp"
#include "evolution/Chromosome.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <vector>
#include <cstdint>
#include <memory>

/// A ladybug: an actor steered by a 6-7-2 network whose weights are its own genes. It senses the
/// direction of its target food and of the nearest hazard, turns and moves by the network's two
/// outputs, eats, spends energy and scores fitness.
class SmartBug : public Actor, public Chromosome {
public:
    /// Pixels; a ladybug closer than this to its target eats it.
    static constexpr double eatRadius = 25.0;
    /// Energy one meal gives.
    static constexpr double mealEnergy = 100.0;
    /// Pixels per second at full speed, when the two outputs are equal.
    static constexpr double topSpeed = 200.0;
    /// Degrees per second at the sharpest turn.
    static constexpr double topTurnRate = 180.0;
    /// The network's shape: food receptors 0..2 and hazard receptors 3..5, a hidden layer, and
    /// two outputs whose difference turns the ladybug (output 0 clockwise) and slows it.
    static constexpr int inputCount = 6;
    static constexpr int hiddenCount = 7;
    static constexpr int outputCount = 2;

    /// The picture every ladybug shows; none before the images are loaded.
    static const sf::Texture* bugTexture;
    /// The network all ladybugs share, pointed at each one's genes in turn.
    static std::unique_ptr<NeuralNet> brain;

    /// The shared input vector: food receptors 0..2, hazard receptors 3..5.
    static std::vector<double> brainInputs;

    /// How a direction is spread over three receptors. `design` gives the larger share to the
    /// sector after it and all three 0 on a sector's axis; `linear` gives the larger share to the
    /// nearer sector, so that each receptor peaks at 1 on its own axis.
    enum class ReceptorCoding { design, linear };
    /// What every ladybug senses with: the design's, which saved populations are bred for,
    /// unless a lab run asks for the other.
    static ReceptorCoding receptorCoding;

    /// Builds the shared network and input vector and keeps the picture; before any ladybug.
    static void initShared(const sf::Texture* texture);

    /// A ladybug with random genes (one per network weight), fitness 1, no energy, no target.
    SmartBug();

    /// The hazard nearest to the ladybug, or none; not owned.
    Hazard* hazard = nullptr;
    /// The food the ladybug steers to, or none; not owned.
    Food* target = nullptr;
    /// What is left to spend on turning (degrees) and moving (pixels); still at 0 or below.
    double energy = 0.0;
    /// What the ladybug sensed when it last steered, the network's input array: food receptors
    /// 0..2, hazard receptors 3..5. An update that eats or idles leaves it as it was.
    std::array<double, inputCount> senses{};

    /// What an update did: nothing (no energy or no target), a meal, or a move.
    enum class Outcome : std::uint8_t { Idle, Ate, Moved };
    /// The last update's outcome, with the values it worked out anyway; the world step reports it.
    struct LastUpdate {
        Outcome outcome = Outcome::Idle;
        /// A meal: no ladybug had eaten the item before in this step.
        bool firstBite = false;
        /// A move: a hazard was within reach before it.
        bool nearHazard = false;
        /// A move: pixels gained on the target (negative when the ladybug fell back).
        double gained = 0.0;
    };
    LastUpdate lastUpdate;

    /// Senses, steers, moves or eats, and scores fitness for one time step in seconds.
    void update(float seconds) override;

    /// Adds signed degrees to `heading`, wraps once into 0..360 and turns the sprite to it.
    void turn(float degrees);
};
