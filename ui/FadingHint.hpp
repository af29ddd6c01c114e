#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Time.hpp>

/// The one line shown at the program's first start, at the bottom middle above the status text,
/// that says where the keys are; it stays a few seconds, then fades out. Time comes in from outside.
class FadingHint {
public:
    /// The line.
    static constexpr const char* text =
        "New here? Press H for the keys, G for the learning panel, or click a ladybug to look inside it.";
    /// Seconds fully shown, then seconds of fading.
    static constexpr float steadySeconds = 8.0f;
    static constexpr float fadeSeconds = 2.0f;

    /// Shows the hint from `now` on.
    void start(sf::Time now);

    /// Its opacity at `now`, 0 (gone, or never started) to 255.
    sf::Uint8 opacityAt(sf::Time now) const;

    /// Draws it at `now`, if it still shows.
    void draw(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const;

private:
    bool started = false;
    sf::Time from = sf::Time::Zero;
};
