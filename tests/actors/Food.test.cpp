/*
 * Checks that a default-built food item starts uneaten, visible, unturned and at the origin.
 */
#include "actors/Food.hpp"

#include <gtest/gtest.h>

TEST(Food, NewItemIsVisibleAndUneatenUnturnedAtTheOrigin)
{
    const Food food;
    EXPECT_FALSE(food.eaten);
    EXPECT_TRUE(food.visible);
    EXPECT_EQ(food.heading, 0.0f);
    EXPECT_EQ(food.rotation(), 0.0f);
    EXPECT_EQ(food.position, sf::Vector2f(0.0f, 0.0f));
}
