#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Time.hpp>

/// The two lines shown at the program's first start, at the bottom middle above the status text,
/// that say where the keys, the panels and the best rules are; they stay a few seconds, then fade
/// out. Time comes in from outside.
class FadingHint {
public:
    /// The lines: short enough to stand between the toolbar's columns of a window 1024 px wide.
    static constexpr const char* text =
        "New here? Press H for the keys, G for the learning panel, R for the settings window,\n"
        "or click a ladybug to look inside it. To learn faster, start vivarium --preset best";
    /// Seconds fully shown, then seconds of fading.
    static constexpr float steadySeconds = 8.0f;
    static constexpr float fadeSeconds = 2.0f;

    /// Shows the hint from `now` on.
    void start(sf::Time now);

    /// Its opacity at `now`, 0 (gone, or never started) to 255.
    sf::Uint8 opacityAt(sf::Time now) const;

    /// Where the hint's box stands in a window of `window` pixels, its text in `font`.
    static sf::FloatRect area(sf::Vector2u window, const sf::Font& font);

    /// Draws it at `now`, if it still shows.
    void draw(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const;

private:
    bool started = false;
    sf::Time from = sf::Time::Zero;
};
