#include "ui/WindowNotice.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
/// The window's title and its name among the panels; the ### keeps one window for both looks.
constexpr const char* noticeTitle = "Notice###notice";
constexpr const char* failureTitle = "Could not do that###notice";

ImVec4 colourOf(unsigned rgb)
{
    constexpr float full = 255.0f;
    return ImVec4(static_cast<float>((rgb >> 16) & 0xFFu) / full, static_cast<float>((rgb >> 8) & 0xFFu) / full,
                  static_cast<float>(rgb & 0xFFu) / full, 1.0f);
}

/// The windows of the frame built so far, but for tooltips, popups, child windows, `self` and
/// the window that ImGui keeps for widgets built outside any window, which shows only when used.
std::vector<sf::FloatRect> otherWindows(const ImGuiWindow* self)
{
    std::vector<sf::FloatRect> found;
    constexpr ImGuiWindowFlags notPanels =
        ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_Popup;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window == self || !window->Active || window->IsFallbackWindow || (window->Flags & notPanels) != 0)
            continue;
        found.emplace_back(window->Pos.x, window->Pos.y, window->Size.x, window->Size.y);
    }
    return found;
}
}

void WindowNotice::show(std::string text, bool failure, sf::Time now)
{
    message = std::move(text);
    failed = failure;
    until = now + sf::seconds(shownSeconds);
    unplaced = true;
}

sf::Vector2f WindowNotice::placeClear(sf::Vector2f size, sf::Vector2u screen, const std::vector<sf::FloatRect>& panels)
{
    // Whole pixels keep the text sharp.
    const float left = std::round((static_cast<float>(screen.x) - size.x) / 2.0f);
    std::vector<float> tops{margin};
    for (const sf::FloatRect& panel : panels)
        tops.push_back(std::round(panel.top + panel.height + margin));
    std::sort(tops.begin(), tops.end());
    for (const float top : tops) {
        const sf::FloatRect here(left, top, size.x, size.y);
        if (top + size.y > static_cast<float>(screen.y))
            break;
        if (std::none_of(panels.begin(), panels.end(), [&](const sf::FloatRect& panel) { return panel.intersects(here); }))
            return {left, top};
    }
    return {left, margin};
}

void WindowNotice::build(sf::Vector2u screen, sf::Time now)
{
    if (!shownAt(now)) {
        shownArea.reset();
        return;
    }
    const char* title = failed ? failureTitle : noticeTitle;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float room = std::max(static_cast<float>(screen.x) - 2.0f * sideMargin, 2.0f * margin);
    const float wrapAt = room - 2.0f * style.WindowPadding.x;
    if (unplaced) {
        // The window is placed before it is built, on the size its text and its title give it.
        const ImVec2 text = ImGui::CalcTextSize(message.c_str(), nullptr, false, wrapAt);
        const float titleWidth = ImGui::CalcTextSize(title, nullptr, true).x + ImGui::GetFontSize()
            + 2.0f * style.FramePadding.x + style.ItemInnerSpacing.x;
        const float titleHeight = ImGui::GetFontSize() + 2.0f * style.FramePadding.y;
        const sf::Vector2f size(std::max(text.x, titleWidth) + 2.0f * style.WindowPadding.x,
                                titleHeight + text.y + 2.0f * style.WindowPadding.y);
        const sf::Vector2f at = placeClear(size, screen, otherWindows(ImGui::FindWindowByName(title)));
        ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Always);
        unplaced = false;
    }
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(room, static_cast<float>(screen.y)));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, colourOf(failed ? failureGround : noticeGround));
    bool open = true;
    // The notice never takes the keys from a field being typed into: it is not focused when it comes.
    ImGui::Begin(title, &open,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse
                     | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleColor();
    ImGuiWindow* self = ImGui::GetCurrentWindow();
    ImGui::PushTextWrapPos(wrapAt + style.WindowPadding.x);
    ImGui::TextUnformatted(message.c_str());
    ImGui::PopTextWrapPos();
    // It stays over the other panels, which may be focused and so brought up, without being focused.
    ImGui::BringWindowToDisplayFront(self);
    shownArea = sf::FloatRect(self->Pos.x, self->Pos.y, self->Size.x, self->Size.y);
    ImGui::End();
    if (!open)
        until = sf::Time::Zero;
}
