#include "ui/PictureWindow.hpp"

#include "ui/ImGuiLayer.hpp"

#include <imgui.h>

#include <cstdint>

namespace {
/// The frame's padding above and below the title's text, as the panels' style has it.
constexpr float titlePadding = 3.0f;
}

PictureWindow::PictureWindow(sf::Vector2u size)
    : size(size)
{
}

void PictureWindow::paint(const std::function<void(sf::RenderTarget&)>& paint)
{
    if (!painted)
        return;
    if (!picture) {
        picture = std::make_unique<sf::RenderTexture>();
        // A picture that cannot be made leaves its room in the window empty.
        if (!picture->create(size.x, size.y)) {
            painted = false;
            picture.reset();
            return;
        }
    }
    picture->clear(sf::Color::White);
    paint(*picture);
    picture->display();
}

float PictureWindow::titleBarHeight()
{
    return ImGuiLayer::fontPixels + 2.0f * titlePadding;
}

void PictureWindow::show(const std::string& title, sf::Vector2f firstPlace, sf::Vector2u screen, bool& open)
{
    const ImVec2 room(static_cast<float>(size.x), static_cast<float>(size.y));
    ImGui::SetNextWindowPos(ImVec2(firstPlace.x, firstPlace.y), screen != shownOn ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
    shownOn = screen;
    // The picture fills the window below its title bar, as it was drawn, pixel for pixel.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const bool shown = ImGui::Begin(title.c_str(), &open,
                                    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse
                                        | ImGuiWindowFlags_NoScrollbar);
    ImGui::PopStyleVar(2);
    if (shown) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        if (picture) {
            // The picture's texture holds its rows bottom up, as OpenGL draws them.
            const auto texture = static_cast<std::uintptr_t>(picture->getTexture().getNativeHandle());
            ImGui::Image(reinterpret_cast<ImTextureID>(texture), room, ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f));
        } else {
            ImGui::Dummy(room);
        }
        shownPicture = sf::FloatRect(at.x, at.y, room.x, room.y);
    }
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 windowSize = ImGui::GetWindowSize();
    shownArea = sf::FloatRect(at.x, at.y, windowSize.x, windowSize.y);
    ImGui::End();
}
