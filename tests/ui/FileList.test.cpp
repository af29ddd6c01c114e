/*
 * Checks picking a file from a list by arrow keys and by mouse. A list is filled with rows, then
 * move or pickAt changes the pick and answers with the file's name, or with nothing. The mouse
 * tests work out pixel positions from the area the list reports for a window size.
 */
#include "ui/FileList.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Name and shown text differ, so a test notices if the shown text comes back in place of the name.
std::vector<FileList::Row> rowsNamed(std::size_t count)
{
    std::vector<FileList::Row> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({"file" + std::to_string(i) + ".txt", "file" + std::to_string(i) + ".txt  (...)"});
    return rows;
}

TEST(FileList, TheArrowsPickFromTheEndsAndStopThere)
{
    FileList list;
    list.fill(rowsNamed(3));
    EXPECT_EQ(list.move(1), "file0.txt");
    EXPECT_EQ(list.move(1), "file1.txt");
    EXPECT_EQ(list.move(1), "file2.txt");
    EXPECT_EQ(list.move(1), "file2.txt");
    EXPECT_EQ(list.move(-1), "file1.txt");

    // Filling anew forgets the pick, even when the rows are the same.
    list.fill(rowsNamed(3));
    EXPECT_FALSE(list.picked());
    EXPECT_EQ(list.move(-1), "file2.txt") << "Up with nothing picked starts at the end";

    list.fill({});
    EXPECT_EQ(list.move(1), std::nullopt);
}

TEST(FileList, AClickPicksTheRowUnderItAndNothingElse)
{
    const sf::Vector2u window(1280, 800);
    FileList list;
    list.fill(rowsNamed(3));
    const sf::FloatRect area = list.area(window);
    // Rows start below the title row.
    const float firstRow = area.top + 34.0f;
    const float x = area.left + area.width / 2.0f;

    // One and a half row heights down is the middle of the second row, index 1.
    EXPECT_EQ(list.pickAt({x, firstRow + 1.5f * FileList::rowHeight}, window), "file1.txt");
    EXPECT_EQ(list.picked(), 1u);
    EXPECT_EQ(list.pickAt({x, area.top + 5.0f}, window), std::nullopt) << "the title";
    EXPECT_EQ(list.pickAt({x, firstRow + 3.5f * FileList::rowHeight}, window), std::nullopt) << "below the rows";
    EXPECT_EQ(list.pickAt({area.left - 5.0f, firstRow + 5.0f}, window), std::nullopt) << "beside the list";
    // The three misses before this leave the earlier pick alone.
    EXPECT_EQ(list.picked(), 1u);
}

TEST(FileList, ALongListShowsTheRowsThatFollowThePick)
{
    const sf::Vector2u window(1024, 768);
    FileList list;
    list.fill(rowsNamed(40));
    const sf::FloatRect area = list.area(window);
    EXPECT_LE(area.top + area.height, 768.0f) << "the list fits in the window";
    // The cast cuts off a partly fitting row.
    const auto shown = static_cast<std::size_t>((area.height - 42.0f) / FileList::rowHeight);
    ASSERT_GE(shown, 3u);
    // One move more than there are visible rows. The first move only picks row 0, so with 10
    // visible rows the 11 moves end on index 10, just past the rows 0 to 9 shown at first.
    for (std::size_t i = 0; i <= shown; ++i)
        list.move(1);
    // The pick went one row below the first window of rows, which now ends with it.
    const float lastRow = area.top + 34.0f + (static_cast<float>(shown) - 0.5f) * FileList::rowHeight;
    EXPECT_EQ(list.pickAt({area.left + 20.0f, lastRow}, window), "file" + std::to_string(shown) + ".txt");
}

}
