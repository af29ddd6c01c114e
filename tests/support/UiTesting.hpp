#pragma once

#include "support/KeyEvents.hpp"
#include "ui/ImageButton.hpp"
#include "ui/Toolbar.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <cstdlib>
#include <functional>
#include <memory>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

/// A press or release (`type`) of the mouse `button` at (x, y) in window pixels.
inline sf::Event mouseEvent(sf::Event::EventType type, int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

/// The pointer moved to (x, y) in window pixels.
inline sf::Event pointerAt(int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    return event;
}

/// The mouse wheel turned by `notches` (positive away from the user) with the pointer at (x, y).
inline sf::Event wheelAt(int x, int y, float notches)
{
    sf::Event event{};
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
    event.mouseWheelScroll.delta = notches;
    event.mouseWheelScroll.x = x;
    event.mouseWheelScroll.y = y;
    return event;
}

/// Adds to `toolbar` a 70 × 70 button at the window's top-left corner, where the left column's
/// first stands, that calls `pressed` on a press of any mouse button, as the toolbar's buttons
/// take them.
inline void addCornerButton(Toolbar& toolbar, std::function<void()> pressed)
{
    auto button = std::make_unique<ImageButton>(nullptr);
    button->sprite.setTextureRect({0, 0, 70, 70});
    button->pressCallback = [pressed = std::move(pressed)](const sf::Event&) { pressed(); };
    toolbar.add(std::move(button));
}

/// Keeps the OpenGL driver's modules loaded until the process ends. The software driver is
/// otherwise unloaded at exit before the leak checker runs, and the blocks that its own globals
/// still point at then read as leaks of the test. Call once a window or texture exists.
inline void keepGraphicsDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                if (void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
                    dlclose(handle);
            return 0;
        },
        nullptr);
}

/// What the window shows: its back buffer read after a frame was drawn. Draw the frame twice
/// before, so that both buffers hold it whichever way the driver swaps them.
inline sf::Image captureWindow(const sf::RenderWindow& window)
{
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

/// Whether two colours differ by at most `tolerance` in each of red, green and blue.
inline bool closeTo(sf::Color a, sf::Color b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// `colour` laid over the opaque `under` by its alpha, as the window blends it.
inline sf::Color blend(sf::Color colour, sf::Color under)
{
    const auto mix = [&](int top, int bottom) {
        return static_cast<sf::Uint8>((top * colour.a + bottom * (255 - colour.a) + 127) / 255);
    };
    return {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b)};
}

/// The pixels where two pictures differ: 0 when they are the same, -1 when their sizes differ.
inline long differingPixels(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return -1;
    long count = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
            count += a.getPixel(x, y) != b.getPixel(x, y);
    return count;
}
