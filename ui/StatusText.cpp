/*
 * Builds the status text as one string and works out its place from a matching count of lines, so
 * a rules line in the text must also be told to `position`.
 */
#include "ui/StatusText.hpp"

#include <sstream>

namespace {
// Must match the lines that `compose` writes in every case; the rules line is counted apart.
constexpr unsigned lineCount = 6;
constexpr float left = 5.0f;
/// Space kept free under the last line.
constexpr unsigned bottomMargin = 25;
constexpr double percent = 100.0;
}

std::string StatusText::compose(const StatusValues& values)
{
    std::ostringstream text;
    if (!values.rulesLine.empty())
        text << values.rulesLine << '\n';
    text << "Food: " << values.foodCount;
    if (values.respawnFood)
        text << " (Respawning food)";
    text << "\nBugs: " << values.bugCount;
    if (values.hideNonElite)
        text << " (Hiding non elite bugs)";
    text << "\nHazard: " << values.hazardCount;
    text << "\nGeneration: " << values.generation;
    if (values.paused)
        text << " (Paused)";
    else if (values.maxSpeed)
        text << " (Speed = max)";
    else
        text << " (Speed = " << values.speed << "x)";
    text << "\nMutation probability: " << values.mutationRate * percent << "%";
    text << "\nElitism percentage: " << values.elitismRate * percent << "%\n";
    return text.str();
}

sf::Vector2f StatusText::position(unsigned windowHeight, unsigned characterSize, bool withRulesLine)
{
    const unsigned lines = lineCount + (withRulesLine ? 1 : 0);
    // With a height of 800 and size 18, this gives 800 − 108 − 25 = 667, or 649 with the rules
    // line.
    const unsigned top = windowHeight - lines * characterSize - bottomMargin;
    return {left, static_cast<float>(top)};
}
