#include "ui/SpriteBatch.hpp"

#include "ui/TextureRegistry.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <functional>
#include <random>
#include <vector>

namespace {

const sf::Color background(239, 255, 239);

// Sprites of the program's pictures over a 400 × 300 off-screen target, drawn one by one as
// the graphics library draws them and through the batch.
class SpriteBatchDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        if (!displayAvailable())
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(target.create(400, 300));
        keepGraphicsDriverLoaded();
        for (const char* name : {"ladybug.png", "food.png", "hazard.png"}) {
            pictures.push_back(textures.get(textures.load(VIVARIUM_SOURCE_DIR "/Images/" + std::string(name))));
            ASSERT_NE(pictures.back()->getSize(), sf::Vector2u()) << name;
        }
    }

    sf::Image render(const std::function<void()>& draw)
    {
        target.clear(background);
        draw();
        target.display();
        return target.getTexture().copyToImage();
    }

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
            batch.flush(target);
        });
    }

    sf::RenderTexture target;
    TextureRegistry textures;
    std::vector<const sf::Texture*> pictures;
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
