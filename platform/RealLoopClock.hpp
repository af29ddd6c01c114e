#pragma once

#include "platform/LoopClock.hpp"

#include <SFML/System/Clock.hpp>

/// The machine's steady time, as the program's main loop measures it.
class RealLoopClock : public LoopClock {
public:
    /// Starts measuring anew from now; returns the time measured until now.
    sf::Time restart() override;

    /// The time since the last restart.
    sf::Time elapsed() const override;

private:
    sf::Clock clock;
};
