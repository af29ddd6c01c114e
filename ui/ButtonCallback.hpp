#pragma once

#include <SFML/Window/Event.hpp>

/// A toolbar command: a plain function given the mouse-button event being handled; may be null.
using ButtonCallback = void (*)(const sf::Event& event);
