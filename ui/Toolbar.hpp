#pragma once

#include "ui/ImageButton.hpp"
#include "ui/Tooltips.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/Window/Event.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

/// The toolbar: its buttons in the order that clicks are offered to them and that they are drawn,
/// each with the command it was given, and their names shown under a resting pointer.
class Toolbar {
public:
    /// Adds `button`, placed already, after the others; a pointer resting on it shows `name`.
    /// Returns the button, which the toolbar owns.
    ImageButton& add(std::unique_ptr<ImageButton> button, std::string name = {});

    /// How many buttons there are.
    std::size_t size() const { return buttons.size(); }

    /// Button `i` in click order (less than `size`).
    ImageButton& button(std::size_t i) { return *buttons.at(i); }
    const ImageButton& button(std::size_t i) const { return *buttons.at(i); }

    /// Gives a mouse-button press or release to the first button whose rectangle holds the point;
    /// false when none does. A release also ends a press held on any other toggle button.
    bool dispatchMouse(const sf::Event& event);

    /// The pointer moved to `at` (window pixels) at `now`, on the clock of `drawNames`.
    void pointerMoved(sf::Vector2f at, sf::Time now) { tooltips.moved(at, now); }
    /// The pointer left the window.
    void pointerLeft() { tooltips.left(); }
    /// A mouse button went down: the names hide until the pointer moves again.
    void pointerPressed() { tooltips.pressed(); }

    /// Draws the buttons in order.
    void draw(sf::RenderTarget& target) const;

    /// Draws the name of the button under the pointer at `now`, once the pointer has rested there.
    void drawNames(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const;

private:
    std::vector<std::unique_ptr<ImageButton>> buttons;
    Tooltips tooltips;
};
