#pragma once

#include "simulation/Rules.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>

/// The settings panel (the R key): the mutation and elitism rates, set by typing a percentage or
/// in the arrow keys' steps, the receptor coding and the presets. Up and Down pick a row; Left and
/// Right step its value; digits and a point type a rate, which Enter puts in force within the
/// rate's bounds (`RuleTable`).
class SettingsPanel {
public:
    enum class Row { mutation, elitism, receptors, preset };
    /// How many rows the panel has.
    static constexpr int rowCount = 4;

    static constexpr float width = 660.0f;
    static constexpr float height = 250.0f;

    /// The rules after a released key, when it changes them; Up and Down only move the row.
    std::optional<Rules> key(sf::Keyboard::Key key, const Rules& now);
    /// A typed character: digits and a point go into the typed rate of a rate row.
    void typed(char32_t character);

    Row row() const { return selected; }
    /// The rate being typed, in percent, as typed so far.
    const std::string& typedText() const { return entry; }

    /// What the receptors row shows of `now`: the coding, and whether the hazard rules or the
    /// maths are other than the program's, such as "linear, hazard rules changed, fast maths".
    static std::string receptorsValue(const Rules& now);

    /// Draws the panel in `area` with the rules in force; a null font draws the panel alone.
    void draw(sf::RenderTarget& target, const sf::Font* font, const Rules& now, sf::FloatRect area) const;

private:
    Row selected = Row::mutation;
    std::string entry;
};
