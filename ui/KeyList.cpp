/*
 * Builds the window of keys as widgets of the current ImGui frame, from a fixed table of text
 * pairs. A call to `show` lays the rows out anew, then notes the window's rectangle, which `area`
 * returns until the next call replaces it. A frame must have begun before `show` is called.
 */
#include "ui/KeyList.hpp"

#include <imgui.h>

namespace {
/// Width of the keys' column: the longest key, "Click on a ladybug", and room after it.
constexpr float keyColumn = 215.0f;
/// The keys stand out from what they do in a deep blue.
const ImVec4 keyInk(40.0f / 255.0f, 40.0f / 255.0f, 110.0f / 255.0f, 1.0f);
}

const std::vector<std::pair<const char*, const char*>>& KeyList::rows()
{
    // Built on the first call and shared by later ones. The pointers are to string literals, so
    // they stay valid as long as the program runs.
    static const std::vector<std::pair<const char*, const char*>> list{
        {"Space, + or keypad +", "double the speed of time (1x to 16x, then 1x again)"},
        {"- or keypad -", "halve the speed of time"},
        {"M", "speed max: as fast as the machine runs, a few frames a second"},
        {"P", "pause or resume (the pause button)"},
        {". (paused)", "advance the world by one step of 1/60 s"},
        {"N (paused)", "run the world to the end of its generation"},
        {"Right / Left", "raise / lower the elitism by 1 %"},
        {"Up / Down", "raise / lower the mutation by 0.1 %"},
        {"G", "show or hide the learning panel"},
        {"R", "show or hide the settings window: every setting, by mouse"},
        {"H or F1", "show or hide this list of keys"},
        {"F12", "save a picture of the window (in ~/Pictures/Vivarium)"},
        {"F9", "start or end a video of the window (needs ffmpeg)"},
        {"C", "with the learning panel shown: save its chart, SVG and PNG"},
        {"Click on a ladybug", "open the inspector on it; again, or on the field, closes it"},
        {"Ctrl+click on the field", "put a food item there"},
        {"Shift+click on the field", "put a hazard there"},
        {"Alt+drag", "move the food item or hazard under the pointer"},
        {"Ctrl+Shift+click", "remove the food item or hazard under the pointer"},
        {"", "(or choose the field tool in the settings window, R)"},
        {"Mouse wheel", "zoom the field in or out about the pointer (1x to 16x)"},
        {"Right-button drag", "move the zoomed field"},
        {"Home", "show the whole field again"},
        {"F", "follow the inspected ladybug; F, Home or a drag stops"},
        {"Pointer on a button", "after a moment, its name and key"},
        {"Escape", "close the innermost: a box, this list, the inspector,"},
        {"", "the learning panel; with none open, quit"},
    };
    return list;
}

void KeyList::show(sf::Vector2u screen, bool& open)
{
    const ImVec2 middle(static_cast<float>(screen.x) / 2.0f, static_cast<float>(screen.y) / 2.0f);
    // The pivot (0.5, 0.5) puts the window's centre on this point, (960, 540) on a 1920 x 1080
    // screen. It counts only at first use, so a window dragged elsewhere stays there.
    ImGui::SetNextWindowPos(middle, ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(groundRed / 255.0f, groundGreen / 255.0f, groundBlue / 255.0f, 1.0f));
    const bool shown = ImGui::Begin(title, &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    // `Begin` has used the ground colour by now; popping it here keeps it from later windows and
    // balances the push even when the rows are skipped.
    ImGui::PopStyleColor();
    if (shown) {
        for (const auto& [key, action] : rows()) {
            ImGui::TextColored(keyInk, "%s", key);
            ImGui::SameLine(keyColumn);
            // Some actions hold a % sign, so they must not be read as a format string.
            ImGui::TextUnformatted(action);
        }
    }
    // The rectangle is read before `End`, while this is still the current window; `End` is due
    // whatever `Begin` returned.
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    shownArea = sf::FloatRect(at.x, at.y, size.x, size.y);
    ImGui::End();
}
