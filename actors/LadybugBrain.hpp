#pragma once

#include "actors/HazardRules.hpp"
#include "actors/SteeringPolicy.hpp"
#include "brain/NeuralNet.hpp"

/// What every ladybug of one simulation shares: the network's shape, the way directions are coded
/// into its inputs, the hazard rules and the arithmetic they steer by.
class LadybugBrain {
public:
    /// The network's shape: food receptors 0..2 and hazard receptors 3..5, a hidden layer, and
    /// two outputs whose difference turns the ladybug (output 0 clockwise) and slows it.
    static constexpr int inputCount = 6;
    static constexpr int hiddenCount = 7;
    static constexpr int outputCount = 2;

    /// How a direction is spread over three receptors. `design` gives the larger share to the
    /// sector after it and all three 0 on a sector's axis; `linear` gives the larger share to the
    /// nearer sector, so that each receptor peaks at 1 on its own axis.
    enum class ReceptorCoding { design, linear };

    /// The 6-7-2 network, sensing with `coding`.
    explicit LadybugBrain(ReceptorCoding coding = ReceptorCoding::design);

    /// The network's shape, which all the simulation's ladybugs share; each evaluates it on its
    /// own genes and senses.
    NeuralNet brain;
    /// What the ladybugs sense with: the design's, which saved populations are bred for, unless
    /// the rules ask for the other.
    ReceptorCoding receptorCoding;
    /// How the ladybugs sense hazards and score near them: the program's rules unless the
    /// simulation's rules ask for others.
    HazardRules hazardRules;
    /// The ladybugs steer by faster arithmetic: the activation by exp in float instead of pow,
    /// and directions by polynomials instead of the library's acos, sin and cos. Off, every
    /// result is the program's own to the bit.
    bool fastMath = false;
    /// A hand-written steering in place of the network, or none; not owned: the one who sets it
    /// keeps it until it is taken away.
    const SteeringPolicy* steering = nullptr;
};
