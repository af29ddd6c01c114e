#pragma once

#include "simulation/Rules.hpp"
#include "ui/FieldTool.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <map>
#include <optional>
#include <string>

/// What the settings window shows: the world's counts and rules and the window's speed and threads.
struct SettingsState {
    Rules rules;
    int food = 0;
    int ladybugs = 0;
    int hazards = 0;
    bool respawn = false;
    /// Time multiplier of the world step: 1, 2, 4, 8 or 16.
    int speed = 1;
    /// The speed `max`, which stands beyond 16x.
    bool maxSpeed = false;
    int threads = 1;
    /// What a left click on the field does.
    FieldTool tool = FieldTool::Inspect;
    /// What the window says of the learning history, such as that a new coding starts a new one.
    std::string historyNote;
};

/// What the user asked for in one frame of the settings window; what is absent stays.
struct SettingsRequest {
    std::optional<Rules> rules;
    /// Food items, ladybugs and hazards wanted in the field; ladybugs come and go in pairs.
    std::optional<int> food;
    std::optional<int> ladybugs;
    std::optional<int> hazards;
    std::optional<bool> respawn;
    std::optional<int> speed;
    std::optional<bool> maxSpeed;
    std::optional<int> threads;
    std::optional<FieldTool> tool;

    /// Whether anything is asked for.
    bool any() const { return rules || food || ladybugs || hazards || respawn || speed || maxSpeed || threads || tool; }
};

/// The settings window (R): every setting of the world by mouse and keys, each rule within the
/// bounds of the one table of rules, and a reset to a preset. Built as widgets of the frame that
/// an `ImGuiLayer` has begun.
class SettingsWindow {
public:
    /// The window's title, which is also its name among the panels.
    static constexpr const char* title = "Settings";
    /// Most threads the window offers.
    static constexpr int mostThreads = 64;

    /// Builds the window in the current frame with `now` shown; `open` is cleared by its close
    /// button. Returns what the user changed in this frame.
    SettingsRequest show(const SettingsState& now, bool& open);

    /// Where the widget labelled `label` stood in the last frame that showed it, in window
    /// pixels: the whole widget, its field and its buttons; none for a label never shown.
    std::optional<sf::FloatRect> placeOf(const std::string& label) const;

private:
    /// Keeps where the widget just built stands, under its label.
    void notePlace(const std::string& label);

    /// The preset that "Reset to preset" puts in force; the first, the program's own, at first.
    int chosenPreset = 0;
    std::map<std::string, sf::FloatRect> places;
};
