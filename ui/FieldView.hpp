#pragma once

#include "platform/Result.hpp"
#include "simulation/Simulation.hpp"
#include "ui/ActorPainter.hpp"
#include "ui/CrowdMarks.hpp"
#include "ui/FieldPicture.hpp"
#include "ui/SpriteBatch.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstddef>
#include <optional>
#include <string>

/// What the field looks like: its food, ladybugs and hazards on the pale green ground, the status
/// text over them and, while paused, each ladybug's line to its target. A paused frame of a
/// crowded field is kept as a picture and put back until what it shows changes.
class FieldView {
public:
    /// What the window, besides the simulation, tells the field and its status text.
    struct WindowState {
        bool paused = false;
        /// The elite view: the elite opaque, the other ladybugs faint.
        bool hideNonElite = false;
        /// Time multiplier of the world step: 1, 2, 4, 8 or 16.
        int speed = 1;
        /// The view of a zoomed field (`FieldCamera`), for the field and the target lines; none
        /// while the whole field shows, drawn with the target's own view like all the rest.
        std::optional<sf::View> fieldView;
        /// The speed `max`: the world runs flat out, whatever `speed` says.
        bool maxSpeed = false;
    };

    /// The fewest ladybugs within the shown part of the field that are drawn as marks
    /// (`CrowdMarks`): from 2,000 on, 32 × 26 px pictures cover most of a 1920 × 1080 field, and
    /// blending them is most of a software renderer's frame. Fewer are drawn as pictures.
    static constexpr std::size_t markLadybugs = 2000;

    /// Loads the status text's font, the first of `FontLocator`'s candidates for a program in
    /// `appDir` (ending with "/") that loads; the failure says that none did.
    Result<> loadFont(const std::string& appDir);
    /// The status text's font, which the panels and boxes write in too; null without one.
    const sf::Font* font() const { return hasFont ? &statusFont : nullptr; }

    /// Gives food, ladybugs and hazards their pictures, which outlive the view.
    void setPictures(const ActorPainter::Pictures& pictures) { painter.pictures = pictures; }
    /// What the field's actors are drawn as.
    const ActorPainter& actorPainter() const { return painter; }

    /// Starts a frame on `target`: clears it to the field's ground and draws the field of `sim`,
    /// the status text and, while `state` is paused, the target lines, in that order. A paused
    /// field of `pausedPictureLadybugs` ladybugs or more is put back from its kept picture.
    void draw(sf::RenderTarget& target, const Simulation& sim, const WindowState& state);

    /// Draws the visible food, ladybugs and hazards of `sim` from their state in ascending id
    /// order, the sprites of consecutive actors that show one picture in one call; what lies
    /// wholly outside the target's view is left out. With `markLadybugs` or more ladybugs within
    /// the view, they are drawn as marks over the rest, in one call.
    void drawField(sf::RenderTarget& target, const Simulation& sim);

    /// The lines shown while paused: from each shown ladybug of `sim` with energy to its target;
    /// a line wholly outside the target's view is left out.
    static void drawTargetLines(sf::RenderTarget& target, const Simulation& sim);

    /// What the kept paused picture shows may have changed: the next paused frame paints it anew.
    void markStale() { pausedField.markStale(); }

    /// Whether paused frames put the kept picture back (on, as the program runs) or draw the
    /// field anew as running frames do; both give the same pixels.
    void keepPausedPicture(bool keep) { keepsPicture = keep; }
    /// The fewest ladybugs for which paused frames keep their picture (256 unless set).
    void setPausedPictureLadybugs(std::size_t fewest) { pictureLadybugs = fewest; }
    /// How many times a paused frame has painted its picture rather than put it back.
    std::size_t paintings() const { return pausedField.paintings(); }
    /// How many draw calls the field's sprites have taken so far.
    std::size_t fieldDrawCalls() const { return fieldBatch.drawCalls(); }
    /// How many draw calls the crowd's marks have taken so far.
    std::size_t markDrawCalls() const { return crowd.drawCalls(); }

private:
    /// The status text of `sim` and `state`, at the bottom left of `target`.
    sf::Text statusText(const sf::RenderTarget& target, const Simulation& sim, const WindowState& state) const;

    /// Bytes that stand for what the paused picture shows besides the target's size and view: the
    /// status text `text`, the field's view in `state`, and of every actor of `sim` what its
    /// drawing and its target line read.
    std::string pausedFieldKey(const sf::Text& text, const Simulation& sim, const WindowState& state) const;

    sf::Font statusFont;
    bool hasFont = false;
    /// The pictures of food, ladybugs and hazards, which the window loads.
    ActorPainter painter;
    /// The field's sprites on their way to the target; kept to reuse its memory frame after frame.
    SpriteBatch fieldBatch;
    /// A crowd's marks on their way to the target; kept to reuse its memory.
    CrowdMarks crowd;
    /// A paused frame's field, status text and target lines as the window's own pixels, kept
    /// between paused frames of `pictureLadybugs` or more: nothing of them moves while paused, so
    /// they are painted once per change, not at every frame. Marked stale by every frame drawn
    /// without it, and painted anew whenever what it shows differs (`pausedFieldKey`) or the
    /// target's size or view does.
    FieldPicture pausedField;
    bool keepsPicture = true;
    /// Putting a whole window's picture back costs about 10 ms a frame in the software renderer
    /// here, a target line about 55 µs: with fewer ladybugs, painting the field anew costs less.
    std::size_t pictureLadybugs = 256;
};
