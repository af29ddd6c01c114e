#include "simulation/ItemChanges.hpp"

#include "actors/Food.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <vector>

namespace {

// Food items by id, and lists of some of them as a pass takes them.
class ItemChangesTest : public testing::Test {
protected:
    ItemChangesTest()
    {
        for (ActorId id = 0; id < 6; ++id) {
            items.emplace_back();
            items.back().id = 10 + 2 * id;
            items.back().position = {100.0f * static_cast<float>(id), 50.0f};
        }
    }

    /// Compares the items of `numbers` (places in `items`) with the last list.
    void take(const std::vector<int>& numbers)
    {
        std::vector<Food*> list;
        std::vector<sf::Vector2f> points;
        for (const int n : numbers) {
            list.push_back(&items[static_cast<std::size_t>(n)]);
            points.push_back(items[static_cast<std::size_t>(n)].position);
        }
        changes.compare(list, points);
    }

    std::vector<int> carriedFrom(int count) const
    {
        std::vector<int> to;
        for (int before = 0; before < count; ++before)
            to.push_back(changes.carried(before));
        return to;
    }

    std::deque<Food> items;
    ItemChanges changes;
};

} // namespace

TEST_F(ItemChangesTest, TheFirstListIsAllNew)
{
    take({0, 1, 2});
    EXPECT_EQ(changes.arrived(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(changes.carried(0), -1);
}

TEST_F(ItemChangesTest, ItemsThatStayUnmovedAreCarriedToTheirNewPlaces)
{
    take({0, 1, 2, 3, 4});
    // 1 went, 3 moved, 5 came: the others stay, at places shifted by the one that went.
    items[3].position.x += 0.5f;
    take({0, 2, 3, 4, 5});
    EXPECT_EQ(carriedFrom(5), (std::vector<int>{0, -1, 1, -1, 3}));
    EXPECT_EQ(changes.arrived(), (std::vector<int>{2, 4}));
    EXPECT_EQ(changes.carried(5), -1);
    EXPECT_EQ(changes.carried(-1), -1);

    // And nothing changed since.
    take({0, 2, 3, 4, 5});
    EXPECT_EQ(carriedFrom(5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(changes.arrived().empty());
}

TEST_F(ItemChangesTest, AnItemThatComesBackIsNewToTheListBefore)
{
    take({0, 1, 2});
    take({0, 2});
    take({0, 1, 2});
    // Item 1 was not in the last list: it is new to it, wherever it stands.
    EXPECT_EQ(carriedFrom(2), (std::vector<int>{0, 2}));
    EXPECT_EQ(changes.arrived(), (std::vector<int>{1}));
}

TEST_F(ItemChangesTest, APositionThatIsNotANumberAlwaysMoves)
{
    items[1].position.y = std::numeric_limits<float>::quiet_NaN();
    take({0, 1});
    take({0, 1});
    EXPECT_EQ(carriedFrom(2), (std::vector<int>{0, -1}));
    EXPECT_EQ(changes.arrived(), (std::vector<int>{1}));
}

TEST_F(ItemChangesTest, AListOutOfIdOrderOrAForgottenOneCountsAsAllNew)
{
    take({0, 1, 2});
    take({2, 1, 0});
    EXPECT_EQ(carriedFrom(3), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(changes.arrived(), (std::vector<int>{0, 1, 2}));

    take({0, 1, 2});
    take({0, 1, 2});
    EXPECT_TRUE(changes.arrived().empty());
    changes.forget();
    take({0, 1, 2});
    EXPECT_EQ(changes.arrived(), (std::vector<int>{0, 1, 2}));
}
