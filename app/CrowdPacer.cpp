/*
 * Spaces out the frames of a crowded, lagging world.
 */
#include "app/CrowdPacer.hpp"

#include <algorithm>

bool CrowdPacer::frameDue(bool lagging, std::size_t ladybugs, sf::Time now) const
{
    if (!lagging || ladybugs < fewestLadybugs || !drawnBefore)
        return true;
    // A 40 ms drawing gives a 160 ms gap; a 10 ms one gives the minimum, 100 ms.
    const sf::Time gap = std::max(sf::microseconds(shortestGapMicroseconds), lastDrawing * drawingShare);
    return now - lastBegan >= gap;
}

void CrowdPacer::frameDrawn(sf::Time began, sf::Time ended)
{
    drawnBefore = true;
    lastBegan = began;
    lastDrawing = ended - began;
}
