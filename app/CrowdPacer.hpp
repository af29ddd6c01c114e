#pragma once

#include <SFML/System/Time.hpp>

#include <cstddef>

/// Decides which turns of a running world draw a frame while a crowd's world lags behind its
/// speed (a turn's steps were cut short by their budget, `StepPlan`). Then a frame waits until
/// the last one began `shortestGap` ago and at least `drawingShare` times its own drawing time
/// ago: drawing takes at most a quarter of the time, the rest steps the world, and the picture
/// still moves several times a second. Every other turn draws, as always.
class CrowdPacer {
public:
    /// Frames are never skipped for fewer ladybugs: their frames are drawn as they always were.
    static constexpr std::size_t fewestLadybugs = 1000;
    /// At most 10 frames a second while lagging: more show nothing a lagging world needs.
    static constexpr sf::Int64 shortestGapMicroseconds = 100000;
    /// A lagging world's frames come at least this many of their drawing times apart, so that
    /// three quarters of the time are left for the world: at 16x, 12 world seconds a second.
    static constexpr sf::Int64 drawingShare = 4;

    /// Whether a turn at `now` (on any steady clock) with `ladybugs` in the world draws: always
    /// unless the world is `lagging` with `fewestLadybugs` or more.
    bool frameDue(bool lagging, std::size_t ladybugs, sf::Time now) const;

    /// A frame was drawn from `began` to `ended`, on the clock of `frameDue`.
    void frameDrawn(sf::Time began, sf::Time ended);

private:
    bool drawnBefore = false;
    sf::Time lastBegan;
    sf::Time lastDrawing;
};
