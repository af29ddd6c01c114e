#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>
#include <utility>
#include <vector>

/// The list of keys and clicks (H or F1): each key beside what it does, in a window of the panels
/// that first stands in the middle of the screen. Built as widgets of the frame that an
/// `ImGuiLayer` has begun.
class KeyList {
public:
    /// The window's title, which is also its name among the panels.
    static constexpr const char* title = "Keys";
    /// The window's ground: opaque, so that nothing of the field shows through its rows.
    static constexpr sf::Uint8 groundRed = 246;
    static constexpr sf::Uint8 groundGreen = 246;
    static constexpr sf::Uint8 groundBlue = 252;

    /// The rows: a key (or a click) and what it does. A row with no key goes on the row above.
    static const std::vector<std::pair<const char*, const char*>>& rows();

    /// Builds the window in the current frame in a window of `screen` pixels; `open` is cleared
    /// by its close button.
    void show(sf::Vector2u screen, bool& open);

    /// Where the window stood in the last frame that showed it, in window pixels; none before.
    std::optional<sf::FloatRect> area() const { return shownArea; }

private:
    std::optional<sf::FloatRect> shownArea;
};
