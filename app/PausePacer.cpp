/*
 * Rests a paused main loop by sleeping out short turns and drawing only when due.
 */
#include "app/PausePacer.hpp"

#include <SFML/System/Sleep.hpp>

namespace {
const sf::Time frame = sf::microseconds(1000000 / PausePacer::framesPerSecond);
}

void PausePacer::sleepOutFrame() const
{
    const sf::Time left = rest(turn.getElapsedTime());
    if (left > sf::Time::Zero)
        sf::sleep(left);
}

sf::Time PausePacer::rest(sf::Time spent)
{
    // A frame is 16666 microseconds, so a turn of 10000 leaves 6666; a longer turn gives zero,
    // never a negative time.
    return spent < frame ? frame - spent : sf::Time::Zero;
}

bool PausePacer::frameDue(sf::Time now) const
{
    return stale || now - lastFrame >= sf::microseconds(longestWithoutFrameMicroseconds);
}

void PausePacer::frameDrawn(sf::Time now)
{
    stale = false;
    lastFrame = now;
}
