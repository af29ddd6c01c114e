/*
 * Follows the modifier keys through window events and lets them override the chosen tool.
 */
#include "app/FieldMouse.hpp"

void FieldMouse::keyEvent(const sf::Event& event)
{
    if (event.type != sf::Event::KeyPressed && event.type != sf::Event::KeyReleased)
        return;
    const bool down = event.type == sf::Event::KeyPressed;
    switch (event.key.code) {
    case sf::Keyboard::LControl:
    case sf::Keyboard::RControl:
        control = down;
        break;
    case sf::Keyboard::LShift:
    case sf::Keyboard::RShift:
        shift = down;
        break;
    case sf::Keyboard::LAlt:
    case sf::Keyboard::RAlt:
        alt = down;
        break;
    default:
        break;
    }
}

void FieldMouse::forgetKeys()
{
    control = shift = alt = false;
}

FieldTool FieldMouse::toolFor(FieldTool chosen) const
{
    // Both keys are tested before either alone, or Ctrl+Shift would give Food and never Remove.
    // Alt counts only without the other two: Ctrl+Alt still gives Food.
    if (control && shift)
        return FieldTool::Remove;
    if (control)
        return FieldTool::Food;
    if (shift)
        return FieldTool::Hazard;
    if (alt)
        return FieldTool::Move;
    return chosen;
}
