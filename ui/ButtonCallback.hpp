#pragma once

#include <SFML/Window/Event.hpp>

#include <functional>

/// A toolbar command: given the mouse-button event being handled; may be empty.
using ButtonCallback = std::function<void(const sf::Event& event)>;
