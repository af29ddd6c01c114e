/*
 * Lays out, draws and hit-tests a list of files below the middle of the window. Positions are
 * worked out anew from the window size, the row count and the pick, so drawing and clicking agree
 * when both get the same size. No scroll offset is stored: the first row shown follows from the
 * pick, which arrow keys and clicks move and a refill clears.
 */
#include "ui/FileList.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr unsigned characterSize = 16;
constexpr float padding = 8.0f;
constexpr float titleHeight = 26.0f;
/// The box in the middle is about this high: the list starts below its lower half.
constexpr float belowTheMiddle = 80.0f;
constexpr float bottomMargin = 12.0f;
const sf::Color ground(250, 250, 240);
const sf::Color edge(70, 110, 70);
const sf::Color pickedGround(200, 225, 200);
const sf::Color ink(25, 35, 25);
const sf::Color softInk(90, 100, 90);
constexpr const char* title = "Population files here, newest first (Up / Down or a click picks one):";
constexpr const char* none = "No population files here yet.";
}

void FileList::fill(std::vector<Row> newRows)
{
    rows = std::move(newRows);
    // An index kept from the old rows would point at another file, or past the end.
    pick.reset();
}

// Only the sign of `step` counts. With three rows and no pick, 1 picks row 0 and -1 picks row 2;
// another 1 from row 2 stays there.
std::optional<std::string> FileList::move(int step)
{
    if (rows.empty())
        return std::nullopt;
    if (!pick)
        pick = step > 0 ? 0 : rows.size() - 1;
    else if (step > 0)
        pick = std::min(*pick + 1, rows.size() - 1);
    else if (*pick > 0)
        pick = *pick - 1;
    return rows[*pick].name;
}

std::size_t FileList::shownRows(sf::Vector2u size) const
{
    // At a height of 600 the rows start at 300 + 80 + 26 + 8 = 414, which leaves 166 pixels: six
    // rows of 24.
    const float top = static_cast<float>(size.y) / 2.0f + belowTheMiddle + titleHeight + padding;
    const float room = static_cast<float>(size.y) - bottomMargin - padding - top;
    // The floor of one row is applied before the cast, since a low window makes `room` negative
    // and an unsigned type cannot hold that.
    const auto fit = static_cast<std::size_t>(std::max(1.0f, std::floor(room / rowHeight)));
    // An empty list still takes one row, for the line that says so.
    return std::min({mostRows, fit, std::max<std::size_t>(rows.size(), 1)});
}

std::size_t FileList::firstShown(sf::Vector2u size) const
{
    const std::size_t shown = shownRows(size);
    if (!pick || *pick < shown)
        return 0;
    // The pick stands in the last row shown: with 12 rows shown, pick 15 starts the list at row 4.
    return *pick + 1 - shown;
}

sf::FloatRect FileList::area(sf::Vector2u size) const
{
    const float height = titleHeight + 2.0f * padding + rowHeight * static_cast<float>(shownRows(size));
    return {std::round((static_cast<float>(size.x) - width) / 2.0f),
            std::round(static_cast<float>(size.y) / 2.0f + belowTheMiddle), width, height};
}

std::optional<std::string> FileList::pickAt(sf::Vector2f point, sf::Vector2u size)
{
    const sf::FloatRect where = area(size);
    const float firstRow = where.top + padding + titleHeight;
    if (!where.contains(point) || point.y < firstRow)
        return std::nullopt;
    // The row is worked out before `pick` changes, because `firstShown` depends on the pick.
    const std::size_t row = firstShown(size) + static_cast<std::size_t>((point.y - firstRow) / rowHeight);
    // A click on the line of an empty list gives row 0, which does not exist.
    if (row >= rows.size())
        return std::nullopt;
    pick = row;
    return rows[row].name;
}

void FileList::draw(sf::RenderTarget& target, const sf::Font* font) const
{
    const sf::Vector2u size = target.getSize();
    const sf::FloatRect where = area(size);
    sf::RectangleShape panel({where.width, where.height});
    panel.setPosition(where.left, where.top);
    panel.setFillColor(ground);
    panel.setOutlineColor(edge);
    // The outline grows outwards, so it lies outside `area`.
    panel.setOutlineThickness(2.0f);
    target.draw(panel);
    // Without a font the panel stands empty.
    if (!font)
        return;

    sf::Text text(title, *font, characterSize);
    text.setFillColor(softInk);
    text.setPosition(where.left + padding, where.top + padding);
    target.draw(text);
    const float firstRow = where.top + padding + titleHeight;
    if (rows.empty()) {
        text.setString(none);
        text.setPosition(where.left + padding, firstRow);
        target.draw(text);
        return;
    }
    const std::size_t first = firstShown(size);
    const std::size_t last = std::min(rows.size(), first + shownRows(size));
    for (std::size_t i = first; i < last; ++i) {
        const float y = firstRow + rowHeight * static_cast<float>(i - first);
        if (pick && *pick == i) {
            sf::RectangleShape marked({where.width - 2.0f * padding + 8.0f, rowHeight});
            marked.setPosition(where.left + padding - 4.0f, y);
            marked.setFillColor(pickedGround);
            target.draw(marked);
        }
        text.setString(sf::String::fromUtf8(rows[i].shown.begin(), rows[i].shown.end()));
        text.setFillColor(ink);
        text.setPosition(where.left + padding, y + 2.0f);
        target.draw(text);
    }
}
