#include "actors/Food.hpp"

#include <gtest/gtest.h>

TEST(Food, NewItemWithoutPictureIsVisibleAndUneaten)
{
    const Food food;
    EXPECT_FALSE(food.eaten);
    EXPECT_TRUE(food.visible);
    EXPECT_EQ(food.heading, 0.0f);
    EXPECT_EQ(food.sprite.getTexture(), nullptr);
    EXPECT_EQ(food.sprite.getOrigin(), sf::Vector2f(0.0f, 0.0f));
}
