/*
 * Checks that sprites drawn through the batch leave exactly the pixels they leave when drawn one
 * at a time, and that neighbouring sprites of one picture share a draw call. The fixture renders
 * the same list twice, once by each route, and the tests count the pixels that differ. The
 * draw-call count is read from the fixture's batch, so the batched rendering must come before it.
 */
#include "ui/SpriteBatch.hpp"

#include "support/PicturesDisplay.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <functional>
#include <random>
#include <vector>

namespace {

// Sprites of the program's pictures drawn one by one as the graphics library draws them and
// through the batch.
class SpriteBatchDisplay : public PicturesDisplay {
protected:
    sf::Image oneByOne(const std::vector<sf::Sprite>& sprites)
    {
        return render([&] {
            for (const sf::Sprite& sprite : sprites)
                target.draw(sprite);
        });
    }

    sf::Image batched(const std::vector<sf::Sprite>& sprites)
    {
        return render([&] {
            for (const sf::Sprite& sprite : sprites)
                batch.add(sprite, target);
            // Draws what the batch still holds; without it the last run could be missing from the
            // image.
            batch.flush(target);
        });
    }

    SpriteBatch batch;
};

TEST_F(SpriteBatchDisplay, DrawsTheSamePixelsAsSpritesDrawnOneByOne)
{
    // Crowded, overlapping, turned, scaled, mirrored, faint and cut sprites, in runs of pictures.
    std::mt19937 random(11);
    const auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < 400; ++i) {
        // The base picture changes every 37 sprites, and every fifth sprite takes the one after
        // it: i = 1 to 4 use picture 0, i = 0 and 5 use picture 1, and i = 37 moves the base to
        // picture 1.
        const sf::Texture& picture = *pictures[(i / 37 + (i % 5 == 0)) % pictures.size()];
        sf::Sprite sprite(picture);
        const sf::Vector2u size = picture.getSize();
        sprite.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
        sprite.setPosition(uniform(-20.0f, 420.0f), uniform(-20.0f, 320.0f));
        sprite.setRotation(uniform(-400.0f, 400.0f));
        if (i % 7 == 0)
            sprite.setScale(uniform(-1.5f, 1.5f), uniform(0.3f, 2.0f));
        if (i % 3 == 0)
            sprite.setColor(sf::Color(255, 255, 255, 51));
        if (i % 11 == 0)
            sprite.setTextureRect(sf::IntRect(3, 5, static_cast<int>(size.x) - 9, static_cast<int>(size.y) - 4));
        // A negative width counted from the right edge mirrors the picture. Where i is also a
        // multiple of 11, as at 143, this replaces the cut rectangle.
        if (i % 13 == 0)
            sprite.setTextureRect(sf::IntRect(static_cast<int>(size.x), 0, -static_cast<int>(size.x), static_cast<int>(size.y)));
        sprites.push_back(sprite);
    }
    EXPECT_EQ(differingPixels(oneByOne(sprites), batched(sprites)), 0);
}

TEST_F(SpriteBatchDisplay, DrawsEachRunOfOnePictureInOneCall)
{
    const sf::Texture& a = *pictures[0];
    const sf::Texture& b = *pictures[1];
    // The runs are two of a, then two of b around the sprite without a picture, then three of a:
    // three draw calls.
    std::vector<sf::Sprite> sprites{sf::Sprite(a), sf::Sprite(a), sf::Sprite(b), sf::Sprite(), sf::Sprite(b),
                                    sf::Sprite(a), sf::Sprite(a), sf::Sprite(a)};
    for (std::size_t i = 0; i < sprites.size(); ++i)
        sprites[i].setPosition(30.0f * static_cast<float>(i), 20.0f * static_cast<float>(i));
    // A sprite without a picture draws nothing and does not part a run.
    EXPECT_EQ(differingPixels(oneByOne(sprites), batched(sprites)), 0);
    EXPECT_EQ(batch.drawCalls(), 3u);

    // An empty batch draws nothing.
    batch.flush(target);
    EXPECT_EQ(batch.drawCalls(), 3u);
}

}
