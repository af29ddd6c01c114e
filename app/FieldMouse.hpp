#pragma once

#include "actors/Actor.hpp"
#include "ui/FieldTool.hpp"

#include <SFML/Window/Event.hpp>

#include <optional>

/// The left button on the field: which tool a click uses, by the tool chosen and the modifier
/// keys held (Ctrl puts food, Shift a hazard, Ctrl+Shift removes, Alt drags), and the item
/// that a drag holds. The keys are followed through the window's key events, so a test drives
/// it with events alone.
class FieldMouse {
public:
    /// How far from an item's centre a click still takes it, field px: a little more than half
    /// the largest picture (a hazard's 30 px), as for the ladybugs.
    static constexpr float pickRadius = 20.0f;

    /// Follows the modifier keys through a key press or release; other events change nothing.
    void keyEvent(const sf::Event& event);
    /// Forgets the keys held: a window without the focus hears none of their releases.
    void forgetKeys();

    /// The tool that a left click uses with `chosen` in the settings window and the keys held now.
    FieldTool toolFor(FieldTool chosen) const;

    /// A drag holds the item `id` until `endDrag`.
    void startDrag(ActorId id) { held = id; }
    void endDrag() { held.reset(); }
    /// The item being dragged, if any.
    std::optional<ActorId> dragged() const { return held; }

private:
    bool control = false;
    bool shift = false;
    bool alt = false;
    std::optional<ActorId> held;
};
