#pragma once

#include "support/UiTesting.hpp"
#include "ui/ImGuiLayer.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

/// Where a window stood, as its `area()` says; the test fails when it never stood anywhere.
inline sf::FloatRect builtArea(const std::optional<sf::FloatRect>& area)
{
    EXPECT_TRUE(area) << "the window was never built";
    return area.value_or(sf::FloatRect());
}

/// A headless layer of the panels whose every frame builds what the test gives, on a screen of
/// 1920 x 1080 unless told otherwise; the test drives it with the pointer as a person would, the
/// layer taking one change a frame.
class PanelFrames {
public:
    explicit PanelFrames(std::function<void()> build, sf::Vector2u screen = {1920, 1080})
        : screen(screen)
        , build(std::move(build))
    {
    }

    /// One frame of the panels, a 60th of a second after the last.
    void frame()
    {
        layer.beginFrame(screen, sf::seconds(1.0f / 60.0f));
        build();
        layer.endFrame();
    }

    /// The pointer goes to `at`, then the left button goes down and up, a frame each.
    void click(sf::Vector2f at) { drag(at, at); }

    /// The left button goes down at `from`, the pointer moves to `to` and the button comes up
    /// there, a frame each.
    void drag(sf::Vector2f from, sf::Vector2f to)
    {
        layer.handle(pointerAt(static_cast<int>(from.x), static_cast<int>(from.y)));
        frame();
        layer.handle(mouseEvent(sf::Event::MouseButtonPressed, static_cast<int>(from.x), static_cast<int>(from.y)));
        frame();
        layer.handle(pointerAt(static_cast<int>(to.x), static_cast<int>(to.y)));
        frame();
        layer.handle(mouseEvent(sf::Event::MouseButtonReleased, static_cast<int>(to.x), static_cast<int>(to.y)));
        frame();
    }

    /// The centre of the close button of a window standing at `window`: at the right end of its
    /// title bar, a square of the font's height inside the frame's padding (4 px across, 3 down).
    static sf::Vector2f closeButton(const sf::FloatRect& window)
    {
        const float titleBar = ImGuiLayer::fontPixels + 6.0f;
        return {window.left + window.width - 4.0f - ImGuiLayer::fontPixels / 2.0f, window.top + titleBar / 2.0f};
    }

    /// A point on the title bar of a window standing at `window`, clear of its title and buttons.
    static sf::Vector2f titleBar(const sf::FloatRect& window)
    {
        return {window.left + window.width / 2.0f, window.top + 6.0f};
    }

    ImGuiLayer layer;
    sf::Vector2u screen;

private:
    std::function<void()> build;
};
