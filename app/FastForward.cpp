/*
 * Spaces frames by the last one's age, with a shorter gap after input.
 */
#include "app/FastForward.hpp"

bool FastForward::frameDue(sf::Time now) const
{
    if (!drawnBefore)
        return true;
    const sf::Int64 gap = inputWaiting ? answerGapMicroseconds : frameGapMicroseconds;
    return now - lastFrame >= sf::microseconds(gap);
}

void FastForward::frameDrawn(sf::Time now)
{
    drawnBefore = true;
    // The frame answers the events so far, so the long gap applies again.
    inputWaiting = false;
    lastFrame = now;
}
