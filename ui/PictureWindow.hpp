#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Vector2.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

/// A window of the panels that shows a picture the program draws itself, such as a chart: the
/// picture is painted into a texture of its own when it changes and shown whole under the
/// window's title bar. Built as widgets of the frame that an `ImGuiLayer` has begun.
class PictureWindow {
public:
    /// A picture of `size` pixels, not painted until `startPainting`: until then, as in a layer
    /// that draws nothing, the window keeps the picture's room empty.
    explicit PictureWindow(sf::Vector2u size);

    /// Paints the pictures from now on, into textures: the window's graphics context is at hand.
    void startPainting() { painted = true; }

    /// Paints the picture anew: `paint` draws it into a target of the picture's size, cleared
    /// to white. Nothing happens before `startPainting`.
    void paint(const std::function<void(sf::RenderTarget&)>& paint);

    /// Builds the window, titled `title`, in the
    /// current frame of a window of `screen` pixels; it first stands with its top-left corner at
    /// `firstPlace`, and stands there again in a window of another size, where it is sure to show.
    /// `open` is cleared by its close button.
    void show(const std::string& title, sf::Vector2f firstPlace, sf::Vector2u screen, bool& open);

    /// Where the window stood in the last frame that showed it, and where its picture stood in
    /// it, in window pixels; none before.
    std::optional<sf::FloatRect> area() const { return shownArea; }
    std::optional<sf::FloatRect> pictureArea() const { return shownPicture; }

    /// The height of the title bar over the picture: the panels' text and the frame's padding.
    static float titleBarHeight();

private:
    sf::Vector2u size;
    bool painted = false;
    /// The size of the window that the window was last shown in.
    sf::Vector2u shownOn;
    std::unique_ptr<sf::RenderTexture> picture;
    std::optional<sf::FloatRect> shownArea;
    std::optional<sf::FloatRect> shownPicture;
};
