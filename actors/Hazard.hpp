#pragma once

#include "actors/Actor.hpp"
#include "actors/LadybugField.hpp"

/// A danger spot that drains the energy of every ladybug within its reach.
class Hazard : public Actor {
public:
    /// Pixels; a ladybug strictly closer than this is drained.
    static constexpr double reach = 100.0;

    /// A hazard at (0, 0) that drains `drainRate` energy per second, in no field yet.
    explicit Hazard(double drainRate);

    /// Energy per second taken from each ladybug within reach.
    double drainRate;
    /// The ladybugs it drains; none until the world adds the hazard to its field. Not owned: the
    /// world outlives its hazards.
    LadybugField* field = nullptr;

    /// Drains every ladybug of its field within reach by seconds × `drainRate`.
    void update(float seconds) override;
};
