#pragma once

#include <optional>

/// A hand-written steering that drives a ladybug in place of its network: each update it is told
/// what the ladybug senses and answers the difference of the two outputs, which the ladybug's own
/// body turns into its turn, speed and energy spent as always.
class SteeringPolicy {
public:
    /// What a ladybug senses when it steers, degrees relative to its heading in -180..180
    /// (positive clockwise on screen) and pixels.
    struct Sensed {
        /// Direction and distance of the target food.
        double targetBearing = 0.0;
        double targetDistance = 0.0;
        /// Direction and distance of the nearest hazard, only when its receptors read it (within
        /// the sensing range in force, under the hazard rules' conditions); none otherwise.
        std::optional<double> hazardBearing;
        double hazardDistance = 0.0;
        /// The step's length.
        double seconds = 0.0;
    };

    virtual ~SteeringPolicy() = default;

    /// The difference of the outputs, -1..1: positive turns clockwise, and the larger its size
    /// the sharper the turn and the slower the ladybug. Called from several threads at once.
    virtual double steer(const Sensed& sensed) const = 0;
};
