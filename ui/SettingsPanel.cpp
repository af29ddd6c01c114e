/*
 * Turns key presses and typed characters into changed rules, and paints the rows that show them.
 * `key` works on a copy of the rules in force and returns it for the caller to apply, or nothing
 * when the key only moves or edits. The state kept between calls is the picked row and the
 * half-typed rate: `typed` fills that entry, Enter in `key` reads it, and a step or a move to
 * another row discards it, so the entry belongs to the picked row. `draw` reads both and changes
 * neither.
 */
#include "ui/SettingsPanel.hpp"

#include "simulation/Presets.hpp"
#include "simulation/RuleTable.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <charconv>
#include <sstream>

namespace {
// The rules hold rates as fractions, while the panel shows and reads percentages: 0.05 stands as 5
// %.
constexpr double percent = 100.0;
/// More digits than any rate needs; a longer entry is a slip of the finger.
constexpr std::size_t longestEntry = 7;

constexpr unsigned titleSize = 20;
constexpr unsigned rowSize = 17;
constexpr float padding = 16.0f;
constexpr float titleHeight = 34.0f;
constexpr float rowHeight = 30.0f;
constexpr float valueColumn = 170.0f;

const sf::Color ground(246, 246, 252);
const sf::Color edge(70, 70, 120);
const sf::Color ink(25, 25, 35);
const sf::Color picked(40, 40, 110);
const sf::Color pickedGround(222, 222, 244);

std::string shown(double rate)
{
    std::ostringstream text;
    text << rate * percent << " %";
    return text.str();
}

/// The rule of a rate's row.
const NumberRule& rateRule(SettingsPanel::Row row)
{
    // Any row but mutation gets the elitism rule, so callers check for a rate row first.
    return row == SettingsPanel::Row::mutation ? RuleTable::mutation : RuleTable::elitism;
}

/// The preset after (or before) the one in force, or the first when none is.
const Preset& nextPreset(const Rules& now, int direction)
{
    const std::vector<Preset>& all = Presets::all();
    const Preset* current = Presets::matching(now);
    if (!current)
        return all.front();
    const long count = static_cast<long>(all.size());
    // Adding the count keeps the remainder from going negative: with four presets, a step back
    // from place 0 gives (0 - 1 + 4) % 4 = 3. The subtraction needs `matching` to point into this
    // same vector.
    const long at = (current - all.data() + direction + count) % count;
    return all[static_cast<std::size_t>(at)];
}
}

std::optional<Rules> SettingsPanel::key(sf::Keyboard::Key key, const Rules& now)
{
    const int index = static_cast<int>(selected);
    Rules changed = now;
    switch (key) {
    case sf::Keyboard::Up:
    case sf::Keyboard::Down:
        // Up adds one less than the row count instead of subtracting 1, so row 0 goes to (0 + 3) %
        // 4 = 3. The enumerators of `Row` have to run from 0 without a gap.
        selected = static_cast<Row>((index + (key == sf::Keyboard::Down ? 1 : rowCount - 1)) % rowCount);
        entry.clear();
        return std::nullopt;
    case sf::Keyboard::BackSpace:
        if (!entry.empty())
            entry.pop_back();
        return std::nullopt;
    case sf::Keyboard::Enter: {
        double typedPercent = 0.0;
        const auto read = std::from_chars(entry.data(), entry.data() + entry.size(), typedPercent);
        // The text has to be read to its last character; a lone point fails and changes nothing.
        // This is worked out before `clear`, while the pointers into the entry still hold.
        const bool whole = !entry.empty() && read.ec == std::errc() && read.ptr == entry.data() + entry.size();
        entry.clear();
        if (!whole || (selected != Row::mutation && selected != Row::elitism))
            return std::nullopt;
        // A rate typed past its bounds is taken as the bound, as a step there would leave it.
        const NumberRule& rule = rateRule(selected);
        // A typed 12.5 becomes 0.125 before the bounds are applied.
        rule.in(changed) = RuleTable::clamped(rule, typedPercent / percent);
        return changed;
    }
    case sf::Keyboard::Left:
    case sf::Keyboard::Right: {
        const int direction = key == sf::Keyboard::Right ? 1 : -1;
        entry.clear();
        switch (selected) {
        case Row::mutation:
        case Row::elitism:
            changed = RuleTable::stepped(rateRule(selected), now, direction > 0);
            break;
        case Row::receptors:
            // With two codings, Left and Right both switch to the other one.
            changed.receptorCoding = now.receptorCoding == LadybugBrain::ReceptorCoding::design
                ? LadybugBrain::ReceptorCoding::linear
                : LadybugBrain::ReceptorCoding::design;
            break;
        case Row::preset:
            // A preset replaces the whole set of rules, the rates included.
            changed = nextPreset(now, direction).rules;
            break;
        }
        return changed;
    }
    default:
        return std::nullopt;
    }
}

void SettingsPanel::typed(char32_t character)
{
    if (selected != Row::mutation && selected != Row::elitism)
        return;
    const bool digit = character >= U'0' && character <= U'9';
    const bool point = character == U'.' && entry.find('.') == std::string::npos;
    // The length counts the point too. Only ASCII characters get here, so the narrowing cast loses
    // nothing.
    if ((digit || point) && entry.size() < longestEntry)
        entry += static_cast<char>(character);
}

std::string SettingsPanel::receptorsValue(const Rules& now)
{
    return std::string(RuleTable::codingName(now.receptorCoding)) + (now.hazards.isDefault() ? "" : ", hazard rules changed")
        + (now.fastMath ? ", fast maths" : "");
}

void SettingsPanel::draw(sf::RenderTarget& target, const sf::Font* font, const Rules& now, sf::FloatRect area) const
{
    sf::RectangleShape panel({area.width, area.height});
    panel.setPosition(area.left, area.top);
    panel.setFillColor(ground);
    panel.setOutlineColor(edge);
    panel.setOutlineThickness(2.0f);
    target.draw(panel);
    if (!font)
        return;

    sf::Text text("Rules (R closes)   Up/Down: row   Left/Right: step   digits, Enter: type", *font, rowSize - 3);
    text.setFillColor(ink);
    text.setPosition(area.left + padding, area.top + padding);
    target.draw(text);

    const Preset* preset = Presets::matching(now);
    // Values and names both stand in the order of `Row`, whose number picks the marked line in the
    // loop.
    const std::string values[rowCount] = {
        selected == Row::mutation && !entry.empty() ? entry + " % (Enter)" : shown(now.mutationRate),
        selected == Row::elitism && !entry.empty() ? entry + " % (Enter)" : shown(now.elitismRate),
        receptorsValue(now),
        preset ? preset->name : "none (rules of your own)",
    };
    const char* names[rowCount] = {"Mutation", "Elitism", "Receptors", "Preset"};
    float y = area.top + padding + titleHeight;
    for (int i = 0; i < rowCount; ++i) {
        if (static_cast<int>(selected) == i) {
            // Drawn before the row's texts, so it lies behind them; it reaches 4 px into the
            // padding on both sides.
            sf::RectangleShape mark({area.width - 2.0f * padding + 8.0f, rowHeight - 4.0f});
            mark.setPosition(area.left + padding - 4.0f, y - 3.0f);
            mark.setFillColor(pickedGround);
            target.draw(mark);
        }
        text.setCharacterSize(rowSize);
        text.setString(names[i]);
        text.setFillColor(picked);
        text.setPosition(area.left + padding, y);
        target.draw(text);
        text.setString(values[i]);
        text.setFillColor(ink);
        text.setPosition(area.left + padding + valueColumn, y);
        target.draw(text);
        y += rowHeight;
    }
    text.setCharacterSize(rowSize - 3);
    text.setString("A new receptor coding changes what the genes mean: the learning history starts anew.");
    text.setPosition(area.left + padding, y + 8.0f);
    target.draw(text);
}
