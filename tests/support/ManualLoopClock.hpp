#pragma once

#include "platform/LoopClock.hpp"

/// A loop clock whose time moves only when a test advances it: a test of the main loop's timing
/// neither sleeps nor depends on how fast the machine is.
class ManualLoopClock : public LoopClock {
public:
    /// Moves the clock's time on by `time`.
    void advance(sf::Time time) { now += time; }

    sf::Time restart() override
    {
        const sf::Time measured = now - since;
        since = now;
        return measured;
    }

    sf::Time elapsed() const override { return now - since; }

private:
    sf::Time now;
    sf::Time since;
};
