#pragma once

#include <SFML/System/Time.hpp>

/// Paces the main loop while the world runs flat out (the speed `max`, or the paused world run
/// to its generation's end): each turn spends `turnBudget` real seconds on world steps of fixed
/// length, then handles the window's events; a frame is drawn only every `frameGap`, or soon
/// after an event, so that nearly all the time goes to the world and the window still answers.
class FastForward {
public:
    /// Real seconds of world steps in one turn: the window's events wait at most this long.
    static constexpr double turnBudget = 0.05;
    /// Four frames a second show the world moving, for a fraction of the time.
    static constexpr sf::Int64 frameGapMicroseconds = 250000;
    /// After an event (a key, a click in a panel) the next frame comes this soon: the panels
    /// answer at once, at up to 30 frames a second while the events go on.
    static constexpr sf::Int64 answerGapMicroseconds = 33333;

    /// Events came: the next frame comes soon.
    void inputCame() { inputWaiting = true; }

    /// Whether a turn at `now` (on any steady clock) draws: before any frame, once the last frame
    /// is `frameGapMicroseconds` old, or `answerGapMicroseconds` old after events.
    bool frameDue(sf::Time now) const;

    /// A frame was drawn at `now`, on the clock of `frameDue`.
    void frameDrawn(sf::Time now);

private:
    bool drawnBefore = false;
    /// Events came since the last frame.
    bool inputWaiting = false;
    sf::Time lastFrame;
};
