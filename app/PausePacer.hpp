#pragma once

#include <SFML/System/Clock.hpp>
#include <SFML/System/Time.hpp>

/// Keeps a paused program from turning its main loop as fast as it can, which would keep a
/// processor core busy drawing the same frame: each paused turn is stretched, by sleeping, to
/// one frame of 60 a second. A running world's turns never wait.
class PausePacer {
public:
    /// Frames a second while paused.
    static constexpr int framesPerSecond = 60;

    /// Marks the start of a turn of the main loop.
    void turnBegins() { turn.restart(); }

    /// Sleeps out what is left of the turn's frame, if anything is.
    void sleepOutFrame() const;

    /// What is left of a frame after a turn that took `spent`; zero when nothing is.
    static sf::Time rest(sf::Time spent);

private:
    sf::Clock turn;
};
