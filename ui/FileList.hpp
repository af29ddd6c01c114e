#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// The list of population files under the save or load box: one row per file, newest first, one
/// of them picked with the arrow keys or a click. Only the rows and the pick live here; the
/// caller fills it and puts the picked name into the box.
class FileList {
public:
    /// One row: the file's name and how it reads in the list.
    struct Row {
        std::string name;
        std::string shown;
    };

    /// Rows of this height in pixels, at most `mostRows` of them shown.
    static constexpr float rowHeight = 24.0f;
    static constexpr std::size_t mostRows = 12;
    static constexpr float width = 640.0f;

    /// Replaces the rows; nothing is picked.
    void fill(std::vector<Row> newRows);

    /// Picks the next row down (`step` 1) or up (-1), from the first or the last when none is
    /// picked; the pick stops at the ends. Returns the picked row's name, none without rows.
    std::optional<std::string> move(int step);

    /// The row shown at `point` in a window of `size`, picked; none when no row is there.
    std::optional<std::string> pickAt(sf::Vector2f point, sf::Vector2u size);

    std::optional<std::size_t> picked() const { return pick; }
    const std::vector<Row>& entries() const { return rows; }

    /// Where the list stands in a window of `size`: below the box in the middle.
    sf::FloatRect area(sf::Vector2u size) const;

    /// Draws the list, the picked row marked; a list without rows says there are none.
    void draw(sf::RenderTarget& target, const sf::Font* font) const;

private:
    /// The rows shown: a window of `shownRows` rows that follows the pick.
    std::size_t shownRows(sf::Vector2u size) const;
    std::size_t firstShown(sf::Vector2u size) const;

    std::vector<Row> rows;
    std::optional<std::size_t> pick;
};
