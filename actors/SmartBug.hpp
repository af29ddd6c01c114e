#pragma once

#include "actors/Actor.hpp"
#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/LadybugBrain.hpp"
#include "evolution/Chromosome.hpp"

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
    /// The network's shape (`LadybugBrain`).
    static constexpr int inputCount = LadybugBrain::inputCount;
    static constexpr int hiddenCount = LadybugBrain::hiddenCount;
    static constexpr int outputCount = LadybugBrain::outputCount;
    using ReceptorCoding = LadybugBrain::ReceptorCoding;

    /// A ladybug steered by `shared`, with genes drawn from `random` (one per network weight),
    /// fitness 1, no energy and no target, at (0, 0).
    SmartBug(LadybugBrain& shared, Random& random);

    /// The network's shape, the coding and the hazard rules of the ladybug's simulation; not
    /// owned: the simulation outlives its ladybugs.
    LadybugBrain* shared;

    /// The hazard nearest to the ladybug, or none; not owned.
    Hazard* hazard = nullptr;
    /// The food the ladybug steers to, or none; not owned.
    Food* target = nullptr;
    /// What is left to spend on turning (degrees) and moving (pixels); still at 0 or below.
    double energy = 0.0;
    /// The fitness of the generation's earlier placements, summed, when a generation places its
    /// ladybugs several times (`SearchRules::placements`); 0 otherwise.
    double earlierFitness = 0.0;
    /// How many of the generation's earlier placements that sum holds: fewer than the rest's for a
    /// ladybug added partway through the generation.
    int earlierPlacements = 0;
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
    /// Shown faint by the elite view: outside the elite when the view last marked the
    /// population. Read only by the drawing; a new ladybug is shown opaque.
    bool faint = false;

    /// Senses, steers, moves or eats, and scores fitness for one time step in seconds:
    /// `advance`, then `settleMeal`.
    void update(float seconds) override;

    /// The update without touching anything but the ladybug itself: the network's hidden and
    /// output values go to `hidden` (7) and `outputs` (2), and a meal is not yet marked on the
    /// food. Ladybugs advance on several threads at once; `settleMeal` follows in id order.
    /// `programRules` says whether the shared hazard rules are the program's own
    /// (`HazardRules::isDefault`), which a step decides once for all its ladybugs.
    void advance(float seconds, bool programRules, double* hidden, double* outputs);

    /// After `advance` ate: notes whether the bite was the item's first in this step and marks
    /// the item eaten. Nothing after any other outcome.
    void settleMeal();

    /// Adds signed degrees to `heading`, wraps once into 0..360 and sets the rotation to it.
    void turn(float degrees);

private:
    /// `advance` in the arithmetic `Maths`: the program's own or the fast maths.
    template <class Maths>
    void advanceWith(float seconds, bool programRules, double* hidden, double* outputs);
};
