#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>
#include <vector>

/// A short message in the window for a few seconds: what a save or load from the window's box
/// did, or what failed. Time comes in from outside. It shows as a window of the panels that stays
/// on top of the others and is placed, when it appears, where it covers none of them.
class WindowNotice {
public:
    /// How long a notice stays, in seconds.
    static constexpr float shownSeconds = 5.0f;
    /// Room between the notice and the window's top edge or a panel above it, in pixels.
    static constexpr float margin = 12.0f;
    /// Room kept free at the window's sides for the toolbar's columns, which are 70 px wide.
    static constexpr float sideMargin = 80.0f;
    /// The window's grounds, one for news and one for a failure: opaque, each its own colour.
    static constexpr unsigned noticeGround = 0xE0F0FFu;
    static constexpr unsigned failureGround = 0xFFE2DEu;

    /// Shows `text` from `now` on, in place of any earlier notice; a failure gets a warning look.
    void show(std::string text, bool failure, sf::Time now);

    /// Whether the notice is still to be shown at `now`.
    bool shownAt(sf::Time now) const { return now < until; }

    const std::string& text() const { return message; }
    bool isFailure() const { return failed; }

    /// Builds the notice's window in the current frame of a window of `screen` pixels, if it still
    /// shows at `now`, after every other panel of the frame. Its close button takes the notice down.
    void build(sf::Vector2u screen, sf::Time now);

    /// Where the notice's window stood in the last frame that showed it, in window pixels.
    std::optional<sf::FloatRect> area() const { return shownArea; }

    /// Where a notice of `size` stands in a window of `screen` pixels so as to cover none of
    /// `panels`: in the middle between the toolbar's columns, at the top, else right below one of
    /// the panels, the highest place first; at the top when no place is free.
    static sf::Vector2f placeClear(sf::Vector2f size, sf::Vector2u screen, const std::vector<sf::FloatRect>& panels);

private:
    std::string message;
    bool failed = false;
    sf::Time until = sf::Time::Zero;
    /// Whether the window is still to be placed: a notice is placed when it appears, and may then
    /// be moved.
    bool unplaced = true;
    std::optional<sf::FloatRect> shownArea;
};
