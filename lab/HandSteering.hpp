#pragma once

#include "actors/SteeringPolicy.hpp"

#include <optional>

/// The lab's hand-written ladybugs, steering by what their receptors sense and the body they have:
/// `pursue` heads for the target food, turning as sharply as the body allows when far off its
/// line and in proportion when near it; `avoid` does the same but, while a sensed hazard lies
/// within a margin and between it and its food, steers around that hazard instead.
class HandSteering : public SteeringPolicy {
public:
    /// Degrees off the target from which pursuit turns at full rate, standing still: below it the
    /// turn is in proportion and the ladybug keeps moving. The best of the angles tried on the
    /// lab's default world (see docs/frontier.md).
    static constexpr double defaultFullTurn = 60.0;

    /// Pursuit alone; `fullTurn` degrees, more than 0, as `defaultFullTurn`.
    explicit HandSteering(double fullTurn = defaultFullTurn);
    /// Pursuit that keeps `margin` px from sensed hazards.
    static HandSteering avoiding(double margin, double fullTurn = defaultFullTurn);

    double steer(const Sensed& sensed) const override;

    /// The outputs' difference that turns towards `bearing` (degrees relative to the heading,
    /// -180..180): in proportion up to `fullTurn`, at full rate beyond.
    double towards(double bearing) const;

    /// The margin of `avoid`, px; none for `pursue`.
    std::optional<double> margin() const { return keepOff; }

private:
    double fullTurn;
    std::optional<double> keepOff;
};
