#pragma once

#include <SFML/System/Time.hpp>

#include <string>

/// A short message in the window for a few seconds: what a save or load from the window's box
/// did. Time comes in from outside; `MessagePanel` draws it.
class WindowNotice {
public:
    /// How long a notice stays, in seconds.
    static constexpr float shownSeconds = 5.0f;

    /// Shows `text` from `now` on, in place of any earlier notice; a failure gets a warning look.
    void show(std::string text, bool failure, sf::Time now);

    /// Whether the notice is still to be shown at `now`.
    bool shownAt(sf::Time now) const { return now < until; }

    const std::string& text() const { return message; }
    bool isFailure() const { return failed; }

private:
    std::string message;
    bool failed = false;
    sf::Time until = sf::Time::Zero;
};
