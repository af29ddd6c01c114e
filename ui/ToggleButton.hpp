#pragma once

#include "ui/ImageButton.hpp"

/// A button with an on and an off picture and a state that flips, picture first, on a press
/// (or, with `toggleOnRelease`, on the release that ends a press on it, wherever it lands)
/// before the command runs. The state pictures a flag of the world that the bound command flips;
/// the button itself never reads the flag.
class ToggleButton : public ImageButton {
public:
    /// An off button showing `offTexture`; its rectangle keeps that picture's size.
    ToggleButton(const sf::Texture* onTexture, const sf::Texture* offTexture);

    const sf::Texture* onTexture;
    const sf::Texture* offTexture;
    bool isOn = false;
    bool toggleOnRelease = false;

    void mousePressed(const sf::Event& event) override;
    void mouseReleased(const sf::Event& event) override;

    /// A release over anything but this button: it ends a press on the button all the same, so
    /// that the picture never shows the opposite of the flag the press flipped.
    void releasedElsewhere();

private:
    void flip();

    /// A press with `toggleOnRelease` has come and its release not yet.
    bool pressed = false;
};
