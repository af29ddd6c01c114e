/*
 * Forwards both calls to one SFML clock, which runs from construction.
 */
#include "platform/RealLoopClock.hpp"

sf::Time RealLoopClock::restart()
{
    return clock.restart();
}

sf::Time RealLoopClock::elapsed() const
{
    return clock.getElapsedTime();
}
