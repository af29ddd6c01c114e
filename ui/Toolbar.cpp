/*
 * Holds the buttons in one list that sets both click and drawing order: where two overlap, the
 * earlier takes the click but the later is drawn on top.
 */
#include "ui/Toolbar.hpp"

#include "ui/ToggleButton.hpp"

#include <utility>

ImageButton& Toolbar::add(std::unique_ptr<ImageButton> button, std::string name)
{
    // The rectangle is copied, so a button moved later leaves its name's area behind.
    if (!name.empty())
        tooltips.add(button->sprite.getGlobalBounds(), std::move(name));
    buttons.push_back(std::move(button));
    return *buttons.back();
}

bool Toolbar::dispatchMouse(const sf::Event& event)
{
    const float x = static_cast<float>(event.mouseButton.x);
    const float y = static_cast<float>(event.mouseButton.y);
    if (event.type == sf::Event::MouseButtonReleased) {
        // A separate pass, since the loop below returns at the first hit and would miss a toggle
        // pressed earlier and released over another button.
        for (const std::unique_ptr<ImageButton>& button : buttons) {
            if (auto* toggle = dynamic_cast<ToggleButton*>(button.get()); toggle && !toggle->contains(x, y))
                toggle->releasedElsewhere();
        }
    }
    for (const std::unique_ptr<ImageButton>& button : buttons) {
        if (!button->contains(x, y))
            continue;
        if (event.type == sf::Event::MouseButtonPressed)
            button->mousePressed(event);
        else
            button->mouseReleased(event);
        return true;
    }
    return false;
}

void Toolbar::draw(sf::RenderTarget& target) const
{
    for (const std::unique_ptr<ImageButton>& button : buttons)
        button->draw(target);
}

void Toolbar::drawNames(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const
{
    tooltips.draw(target, font, now);
}
