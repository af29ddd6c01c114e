#pragma once

#include <SFML/System/Time.hpp>

/// The main loop's clock: the real time since it was last restarted. The loop is handed one, so
/// that the program measures the machine's time and a test moves time by hand.
class LoopClock {
public:
    virtual ~LoopClock() = default;

    /// Starts measuring anew from now; returns the time measured until now.
    virtual sf::Time restart() = 0;

    /// The time since the last restart (since the clock was made, before any).
    virtual sf::Time elapsed() const = 0;
};
