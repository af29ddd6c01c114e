#pragma once

#include "actors/Actor.hpp"
#include "actors/SmartBug.hpp"
#include "simulation/Rules.hpp"
#include "simulation/Simulation.hpp"
#include "statistics/LearningHistory.hpp"
#include "ui/FadingHint.hpp"
#include "ui/KeyList.hpp"
#include "ui/LearningPanel.hpp"
#include "ui/NetworkPanel.hpp"
#include "ui/PictureWindow.hpp"
#include "ui/SettingsWindow.hpp"
#include "ui/WindowNotice.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>

/// What stands over the field besides the toolbar: the windows of the learning panel (G), the
/// settings (R), the inspector on one ladybug (with its ring in the field) and the list of keys
/// (H, F1), the notice of the last save, load, change of rules or failure, and the first start's
/// hint. Escape closes them one at a time.
class Panels {
public:
    /// Where the windows of the learning panel and the inspector first stand in a field of `field`
    /// pixels, their title bars included: the top and bottom corners on the right, left of the
    /// toolbar's right column. They stand there again when the field changes its size.
    static sf::FloatRect learningPanelArea(sf::Vector2u field);
    static sf::FloatRect inspectorArea(sf::Vector2u field);

    bool learningShown() const { return showLearning; }
    /// Whether the settings window is shown.
    bool settingsShown() const { return showSettings; }
    bool keysShown() const { return showKeys; }
    /// The ladybug that the inspector shows; none while it is closed.
    std::optional<ActorId> inspected() const { return inspectedBug; }

    /// Shows the learning panel, the settings window or the list of keys when hidden, and hides it
    /// when shown.
    void toggleLearning() { showLearning = !showLearning; }
    void toggleSettings() { showSettings = !showSettings; }
    void toggleKeys() { showKeys = !showKeys; }
    /// Opens the inspector on the ladybug `id`, in place of any other.
    void inspect(ActorId id) { inspectedBug = id; }
    /// Closes the innermost thing shown: the list of keys, else the settings window, else the
    /// inspector, else the learning panel. False when none was shown.
    bool closeInnermost();

    /// A left click at the window's `point` that no button or panel took, over `fieldPoint` of a
    /// field of `field` pixels of `sim` (the same point unless the field is zoomed): on a ladybug it
    /// opens the inspector on it, on the inspected one or on the empty field it closes the
    /// inspector, and on a shown panel (where the panels' frames last put it) it does nothing.
    void clickField(sf::Vector2f point, sf::Vector2f fieldPoint, const Simulation& sim, sf::Vector2u field);

    /// The ladybug of `sim` drawn at `point`: the nearest one whose centre is within 20 px, ties
    /// to the one drawn on top; null when there is none.
    static const SmartBug* bugAt(const Simulation& sim, sf::Vector2f point);

    /// The inspected ladybug's figures and its network on what it last sensed, worked out anew
    /// without touching `sim`; none while the inspector is closed or its ladybug is gone.
    std::optional<InspectedLadybug> inspection(const Simulation& sim) const;

    /// Closes the inspector when its ladybug is no longer in `sim`.
    void forgetRemovedBug(const Simulation& sim);

    /// What the panels' frame shows besides the settings: the world, its learning history, the
    /// font of the pictures drawn in the windows, the window's size and the time.
    struct Scene {
        const Simulation& sim;
        const LearningHistory& learning;
        const sf::Font* font;
        sf::Vector2u screen;
        sf::Time time;
    };

    /// Builds the shown windows in the panels' frame that has begun: the learning panel and the
    /// inspector on `scene`, the settings window with `now` in it, the list of keys, and last the
    /// notice, over them all and clear of them. Returns what the user changed in the settings
    /// window. A window's close button hides it.
    SettingsRequest build(const SettingsState& now, const Scene& scene);

    /// Paints the pictures of the learning panel and the inspector from now on: the window's
    /// graphics context is at hand.
    void startPainting();

    /// The windows as the panels' frames built them.
    const KeyList& keyList() const { return keys; }
    const PictureWindow& learningWindow() const { return learningPicture; }
    const PictureWindow& inspectorWindow() const { return inspectorPicture; }

    /// Shows `text` for a few seconds from `now` on, in place of any earlier notice; a failure
    /// gets a warning look.
    void showNotice(std::string text, bool failure, sf::Time now);
    /// Takes the notice down before its time.
    void clearNotice() { shownNotice = WindowNotice(); }
    const WindowNotice& notice() const { return shownNotice; }
    /// Shows the first start's hint from `now` on.
    void startHint(sf::Time now) { hint.start(now); }

    /// Draws the ring around the inspected ladybug of `sim`, if any: under the toolbar.
    void drawRing(sf::RenderTarget& target, const Simulation& sim) const;
    /// Draws the first start's hint over the field and the toolbar as it stands at `now`; without a
    /// font it has no text.
    void drawHint(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const;

private:
    bool showLearning = false;
    bool showSettings = false;
    bool showKeys = false;
    /// Dropped when its ladybug is removed (`forgetRemovedBug`).
    std::optional<ActorId> inspectedBug;
    LearningPanel learningPanel;
    NetworkPanel inspector;
    PictureWindow learningPicture{{static_cast<unsigned>(LearningPanel::width), static_cast<unsigned>(LearningPanel::height)}};
    PictureWindow inspectorPicture{{static_cast<unsigned>(NetworkPanel::width), static_cast<unsigned>(NetworkPanel::height)}};
    /// Whether the pictures are painted.
    bool painting = false;
    SettingsWindow settings;
    KeyList keys;
    /// The line of the first start that points to the keys.
    FadingHint hint;
    WindowNotice shownNotice;
};
