#pragma once

#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"
#include "ui/TextureRegistry.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <functional>
#include <string>
#include <vector>

/// The program's pictures of a ladybug, food and a hazard (in that order in `pictures`), and a
/// 400 × 300 off-screen target to draw them on; skips the test without an X display.
class PicturesDisplay : public testing::Test {
protected:
    /// The field's pale green, which `render` starts from.
    static inline const sf::Color background{239, 255, 239};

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

    /// The target cleared to `background`, then what `draw` draws on it.
    sf::Image render(const std::function<void()>& draw)
    {
        target.clear(background);
        draw();
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
    TextureRegistry textures;
    std::vector<const sf::Texture*> pictures;
};
