#pragma once

#include <SFML/Window/Event.hpp>

#include <string>
#include <vector>

/// A press or release (`type`) of a key.
inline sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

/// The text events of typing `text`, one per character.
inline std::vector<sf::Event> typing(const std::u32string& text)
{
    std::vector<sf::Event> events;
    for (const char32_t c : text) {
        sf::Event event{};
        event.type = sf::Event::TextEntered;
        event.text.unicode = c;
        events.push_back(event);
    }
    return events;
}

/// A key pressed and released.
inline std::vector<sf::Event> stroke(sf::Keyboard::Key code)
{
    return {keyEvent(sf::Event::KeyPressed, code), keyEvent(sf::Event::KeyReleased, code)};
}

/// Events one after the other.
inline std::vector<sf::Event> operator+(std::vector<sf::Event> first, const std::vector<sf::Event>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}
