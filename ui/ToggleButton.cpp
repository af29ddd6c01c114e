#include "ui/ToggleButton.hpp"

ToggleButton::ToggleButton(const sf::Texture* onTexture, const sf::Texture* offTexture)
    : ImageButton(offTexture)
    , onTexture(onTexture)
    , offTexture(offTexture)
{
}

void ToggleButton::mousePressed(const sf::Event& event)
{
    if (!toggleOnRelease)
        flip();
    pressed = toggleOnRelease;
    ImageButton::mousePressed(event);
}

void ToggleButton::mouseReleased(const sf::Event& event)
{
    // A release without its press flipped the picture without the flag, which left the two apart.
    if (toggleOnRelease && pressed)
        flip();
    pressed = false;
    ImageButton::mouseReleased(event);
}

void ToggleButton::releasedElsewhere()
{
    if (pressed)
        flip();
    pressed = false;
}

void ToggleButton::flip()
{
    isOn = !isOn;
    // The rectangle stays that of the first picture, so the hit area never changes.
    if (const sf::Texture* shown = isOn ? onTexture : offTexture)
        sprite.setTexture(*shown, false);
}
