#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Time.hpp>

#include <string>
#include <utility>
#include <vector>

/// The names of the toolbar's buttons, shown beside the pointer once it has rested on one for a
/// moment. A press hides them until the pointer moves again. Time comes in from outside.
class Tooltips {
public:
    /// How long the pointer rests on a button before its name shows.
    static const sf::Time restBeforeShown;

    /// Names the button over `area` (window pixels) `text`.
    void add(const sf::FloatRect& area, std::string text);

    /// The pointer moved to `at` at `now`.
    void moved(sf::Vector2f at, sf::Time now);

    /// The pointer left the window.
    void left();

    /// A mouse button went down.
    void pressed() { hidden = true; }

    /// The name to show at `now`, or null.
    const std::string* shownAt(sf::Time now) const;

    /// Draws the name shown at `now`, if any, beside the pointer and inside the window.
    void draw(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const;

private:
    std::vector<std::pair<sf::FloatRect, std::string>> names;
    sf::Vector2f pointer;
    sf::Time since = sf::Time::Zero;
    bool inWindow = false;
    bool hidden = false;
};
