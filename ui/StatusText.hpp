#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <string>

/// What the six status lines show.
struct StatusValues {
    std::size_t foodCount = 0;
    std::size_t bugCount = 0;
    std::size_t hazardCount = 0;
    bool respawnFood = false;
    bool hideNonElite = false;
    bool paused = false;
    int generation = 0;
    int speed = 1;
    double mutationRate = 0.0;
    double elitismRate = 0.0;
};

/// The status text at the bottom left of the window.
class StatusText {
public:
    static constexpr unsigned characterSize = 18;

    /// The six lines, each ended by a line feed, values in a stream's default format.
    static std::string compose(const StatusValues& values);

    /// Top-left corner of the text in a window `windowHeight` pixels high: x 5, y H − 6 × size − 25.
    static sf::Vector2f position(unsigned windowHeight, unsigned characterSize);
};
