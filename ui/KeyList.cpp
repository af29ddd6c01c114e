#include "ui/KeyList.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace {
constexpr unsigned titleSize = 20;
constexpr unsigned rowSize = 17;
constexpr float rowHeight = 25.0f;
constexpr float padding = 18.0f;
constexpr float titleHeight = 38.0f;
constexpr float keyColumn = 215.0f;
constexpr float width = 800.0f;

const sf::Color ground(246, 246, 252);
const sf::Color edge(70, 70, 120);
const sf::Color keyInk(40, 40, 110);
const sf::Color ink(25, 25, 35);
}

const std::vector<std::pair<const char*, const char*>>& KeyList::rows()
{
    static const std::vector<std::pair<const char*, const char*>> list{
        {"Space, + or keypad +", "double the speed of time (1x to 16x, then 1x again)"},
        {"- or keypad -", "halve the speed of time"},
        {"M", "speed max: as fast as the machine runs, a few frames a second"},
        {"P", "pause or resume (the pause button)"},
        {". (paused)", "advance the world by one step of 1/60 s"},
        {"N (paused)", "run the world to the end of its generation"},
        {"Right / Left", "raise / lower the elitism by 1 %"},
        {"Up / Down", "raise / lower the mutation by 0.1 %"},
        {"G", "show or hide the learning panel"},
        {"R", "show or hide the settings window: every setting, by mouse"},
        {"H or F1", "show or hide this list of keys"},
        {"F12", "save a picture of the window (in ~/Pictures/Vivarium)"},
        {"F9", "start or end a video of the window (needs ffmpeg)"},
        {"C", "with the learning panel shown: save its chart, SVG and PNG"},
        {"Click on a ladybug", "open the inspector on it; again, or on the field, closes it"},
        {"Ctrl+click on the field", "put a food item there"},
        {"Shift+click on the field", "put a hazard there"},
        {"Alt+drag", "move the food item or hazard under the pointer"},
        {"Ctrl+Shift+click", "remove the food item or hazard under the pointer"},
        {"", "(or choose the field tool in the settings window, R)"},
        {"Mouse wheel", "zoom the field in or out about the pointer (1x to 16x)"},
        {"Right-button drag", "move the zoomed field"},
        {"Home", "show the whole field again"},
        {"F", "follow the inspected ladybug; F, Home or a drag stops"},
        {"Pointer on a button", "after a moment, its name and key"},
        {"Escape", "close the innermost: a box, this list, the inspector,"},
        {"", "the learning panel; with none open, quit"},
    };
    return list;
}

sf::FloatRect KeyList::area(sf::Vector2u size)
{
    const float height = 2.0f * padding + titleHeight + rowHeight * static_cast<float>(rows().size());
    return {std::round((static_cast<float>(size.x) - width) / 2.0f),
            std::round((static_cast<float>(size.y) - height) / 2.0f), width, height};
}

void KeyList::draw(sf::RenderTarget& target, const sf::Font* font)
{
    const sf::FloatRect where = area(target.getSize());
    sf::RectangleShape panel({where.width, where.height});
    panel.setPosition(where.left, where.top);
    panel.setFillColor(ground);
    panel.setOutlineColor(edge);
    panel.setOutlineThickness(2.0f);
    target.draw(panel);
    if (!font)
        return;

    sf::Text text("Keys", *font, titleSize);
    text.setFillColor(ink);
    text.setPosition(where.left + padding, where.top + padding);
    target.draw(text);
    float y = where.top + padding + titleHeight;
    for (const auto& [key, action] : rows()) {
        text.setCharacterSize(rowSize);
        text.setString(key);
        text.setFillColor(keyInk);
        text.setPosition(where.left + padding, y);
        target.draw(text);
        text.setString(action);
        text.setFillColor(ink);
        text.setPosition(where.left + padding + keyColumn, y);
        target.draw(text);
        y += rowHeight;
    }
}
