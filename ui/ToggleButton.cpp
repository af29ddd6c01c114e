#include "ui/ToggleButton.hpp"

#include <utility>

ToggleButton::ToggleButton(const sf::Texture* onTexture, const sf::Texture* offTexture, std::function<bool()> state)
    : ImageButton(offTexture)
    , onTexture(onTexture)
    , offTexture(offTexture)
    , state(std::move(state))
{
}

bool ToggleButton::isOn() const
{
    if (held)
        return *held;
    return state && state();
}

const sf::Texture* ToggleButton::picture() const
{
    return isOn() ? onTexture : offTexture;
}

void ToggleButton::mousePressed(const sf::Event& event)
{
    // The picture is read before the command changes the state.
    if (followsOnRelease)
        held = isOn();
    ImageButton::mousePressed(event);
}

void ToggleButton::mouseReleased(const sf::Event& event)
{
    held.reset();
    ImageButton::mouseReleased(event);
}

void ToggleButton::releasedElsewhere()
{
    held.reset();
}

void ToggleButton::draw(sf::RenderTarget& target) const
{
    sf::Sprite shown = sprite;
    // The rectangle stays that of the off picture, so the hit area never changes.
    if (const sf::Texture* shownPicture = picture())
        shown.setTexture(*shownPicture, false);
    target.draw(shown);
}
