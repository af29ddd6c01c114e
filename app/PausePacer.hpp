#pragma once

#include <SFML/System/Clock.hpp>
#include <SFML/System/Time.hpp>

/// Keeps a paused program resting. Each paused turn of the main loop is stretched, by sleeping,
/// to one frame of 60 a second, so that events are still handled promptly; and a paused program
/// draws only when something may have changed (an event) or when its last frame is half a
/// second old, as nothing of the world moves in between. A running world's turns never wait.
class PausePacer {
public:
    /// Turns a second while paused.
    static constexpr int framesPerSecond = 60;
    /// The longest a paused program goes without drawing: notices that come and go show within it.
    static constexpr sf::Int64 longestWithoutFrameMicroseconds = 500000;

    /// Marks the start of a turn of the main loop.
    void turnBegins() { turn.restart(); }

    /// Sleeps out what is left of the turn's frame, if anything is.
    void sleepOutFrame() const;

    /// What is left of a frame after a turn that took `spent`; zero when nothing is.
    static sf::Time rest(sf::Time spent);

    /// Something that the frame shows may have changed: the next paused turn draws.
    void changed() { stale = true; }

    /// Whether a paused turn at `now` (on any steady clock) draws: after a change, before any
    /// frame, or when the last frame is `longestWithoutFrameMicroseconds` old.
    bool frameDue(sf::Time now) const;

    /// A frame was drawn at `now`, on the clock of `frameDue`.
    void frameDrawn(sf::Time now);

private:
    sf::Clock turn;
    bool stale = true;
    sf::Time lastFrame;
};
