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
    /// The speed `max`, shown instead of `speed`.
    bool maxSpeed = false;
    double mutationRate = 0.0;
    double elitismRate = 0.0;
    /// One line more, above the six, while the rules are not the design's; empty otherwise.
    std::string rulesLine;
};

/// The status text at the bottom left of the window.
class StatusText {
public:
    static constexpr unsigned characterSize = 18;

    /// The six lines, each ended by a line feed, values in a stream's default format; the rules
    /// line first when there is one.
    static std::string compose(const StatusValues& values);

    /// Top-left corner of the text in a window `windowHeight` pixels high: x 5, y H − 6 × size − 25,
    /// a line higher with the rules line, so that the six lines stay where they are.
    static sf::Vector2f position(unsigned windowHeight, unsigned characterSize, bool withRulesLine = false);
};
