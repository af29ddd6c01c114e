#pragma once

#include "ui/ImageButton.hpp"

#include <functional>
#include <optional>

/// A button with an on and an off picture that shows a state of the program it reads, such as
/// whether the world is paused: whatever changes the state (the button's own command, a key, the
/// start's options), the picture follows. With `followsOnRelease`, the picture waits for the
/// release that ends a press on the button, wherever it lands, while the command runs on the press.
class ToggleButton : public ImageButton {
public:
    /// A button showing `onTexture` while `state` answers true and `offTexture` otherwise; its
    /// rectangle keeps the off picture's size. Without a state it shows off.
    ToggleButton(const sf::Texture* onTexture, const sf::Texture* offTexture, std::function<bool()> state);

    /// The picture of the state on; null for none.
    const sf::Texture* onTexture;
    /// The picture of the state off, whose size the button's rectangle keeps; null for none.
    const sf::Texture* offTexture;
    /// A press shows the state that it found until its release.
    bool followsOnRelease = false;

    /// Whether the button shows its on picture.
    bool isOn() const;

    /// The picture the button shows: the on or the off one.
    const sf::Texture* picture() const;

    void mousePressed(const sf::Event& event) override;
    void mouseReleased(const sf::Event& event) override;

    /// A release over anything but this button: it ends a press on the button all the same, so
    /// that the picture never stays behind the state.
    void releasedElsewhere();

    /// Draws the picture of the state in the rectangle of the off picture.
    void draw(sf::RenderTarget& target) const override;

private:
    std::function<bool()> state;
    /// The state a press with `followsOnRelease` found, while its release has not come.
    std::optional<bool> held;
};
