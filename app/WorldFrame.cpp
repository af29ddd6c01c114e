#include "app/World.hpp"

#include "actors/Geometry.hpp"
#include "app/FrameStats.hpp"
#include "ui/KeyList.hpp"
#include "ui/MessagePanel.hpp"
#include "ui/StatusText.hpp"
#include "simulation/RulesLine.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>

namespace {
const sf::Color background(239, 255, 239, 255);
const sf::Color runningText(0, 0, 0, 191);
const sf::Color pausedText(0, 0, 0, 255);
const sf::Color targetLine(0, 0, 0, 63);
constexpr float targetLineThickness = 2.0f;

/// Appends the bytes of a value without padding (numbers, pointers, colours, vectors).
template <typename Value>
void appendBytes(std::string& key, const Value& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
}

void World::drawFrame()
{
    if (!window)
        return;
    drawTo(*window);
    window->display();
    if (frameStats)
        frameStats->frameDrawn();
}

void World::drawTo(sf::RenderTarget& target)
{
    forgetRemovedBug();
    StatusValues values;
    values.foodCount = sim.foodCount();
    values.bugCount = sim.ladybugCount();
    values.hazardCount = sim.hazardCount();
    values.respawnFood = sim.respawnsFood();
    values.hideNonElite = hideNonElite;
    values.paused = paused;
    values.generation = sim.generation();
    values.speed = speed;
    const Rules rules = sim.rules();
    values.mutationRate = rules.mutationRate;
    values.elitismRate = rules.elitismRate;
    const std::string otherRules = RulesLine::options(rules);
    if (!otherRules.empty())
        values.rulesLine = "Rules not the design's: " + otherRules;

    sf::Text text;
    if (hasFont)
        text.setFont(font);
    text.setString(StatusText::compose(values));
    text.setCharacterSize(StatusText::characterSize);
    text.setFillColor(paused ? pausedText : runningText);
    text.setPosition(StatusText::position(target.getSize().y, text.getCharacterSize(), !values.rulesLine.empty()));

    // The field, the status text and the target lines, in that order: the lines lie over the text.
    const auto paintField = [this, &text](sf::RenderTarget& painted) {
        painted.clear(background);
        drawField(painted);
        painted.draw(text);
        if (paused)
            drawTargetLines(painted);
    };
    // Nothing of them moves while paused: a picture of them drawn once per change serves every
    // paused frame of a crowded field. A frame without it draws them anew, and the next frame
    // with it paints the picture anew.
    const bool pictured = paused && sim.ladybugCount() >= pausedPictureLadybugs;
    if (pictured && keepPausedPicture)
        pausedField.draw(target, pausedFieldKey(text), paintField);
    else
        paintField(target);
    if (!pictured)
        pausedField.markStale();

    const std::optional<InspectedLadybug> inspected = inspection();
    if (inspected)
        NetworkPanel::drawRing(target, sim.bug(inspected->id).position);
    for (const std::unique_ptr<ImageButton>& button : buttons)
        button->draw(target);

    // The panels stand clear of the toolbar and the status text, over the field.
    const sf::Font* panelFont = hasFont ? &font : nullptr;
    if (showLearning) {
        const sf::FloatRect area = learningPanelArea();
        if (learningPanel.stale(learning.version(), area))
            learningPanel.rebuild(learning.figures(), learning.version(), area, panelFont);
        learningPanel.draw(target);
    }
    if (showSettings)
        settingsPanel.draw(target, panelFont, sim.rules(), settingsArea());
    if (inspected) {
        inspector.show(*inspected, inspectorArea(), panelFont);
        inspector.draw(target);
    }

    const sf::Time now = uptime.getElapsedTime();
    firstStartHint.draw(target, panelFont, now);
    if (showKeys)
        KeyList::draw(target, panelFont);
    if (notice.shownAt(uptime.getElapsedTime()))
        MessagePanel::draw(target, panelFont, sf::String::fromUtf8(notice.text().begin(), notice.text().end()),
                           notice.isFailure() ? MessagePanel::Look::Failure : MessagePanel::Look::Notice,
                           MessagePanel::Place::Top);
    if (fileNameBox) {
        MessagePanel::draw(target, panelFont, fileNameBox->text(), MessagePanel::Look::Question,
                           MessagePanel::Place::Middle);
        fileList.draw(target, panelFont);
    } else {
        // While the box is open the toolbar waits: its names would only be in the way.
        tooltips.draw(target, panelFont, now);
    }
}

void World::drawField(sf::RenderTarget& target)
{
    actorPainter.draw(sim.actors(), target, fieldBatch);
}

void World::drawTargetLines(sf::RenderTarget& target) const
{
    // One call per line: the library hands a shape's transform to the graphics driver, whose
    // rounding a batch transformed on the processor would not match to the pixel.
    sim.forEachBug([&target](const SmartBug& bug) {
        if (!(bug.energy > 0.0) || !bug.visible)
            return;
        // A ladybug without a target gets a speck: width and angle are both −1.
        sf::RectangleShape line(sf::Vector2f(static_cast<float>(distance(bug.target, bug)), targetLineThickness));
        line.setPosition(bug.position);
        line.setRotation(static_cast<float>(bearing(bug.target, bug)));
        line.setFillColor(targetLine);
        target.draw(line);
    });
}

std::string World::pausedFieldKey(const sf::Text& text) const
{
    std::string key;
    const std::basic_string<sf::Uint32> shown = text.getString().toUtf32();
    appendBytes(key, shown.size());
    key.append(reinterpret_cast<const char*>(shown.data()), shown.size() * sizeof(sf::Uint32));
    appendBytes(key, text.getFont());
    appendBytes(key, text.getCharacterSize());
    appendBytes(key, text.getFillColor());
    appendBytes(key, text.getPosition());
    appendBytes(key, paused);
    const ActorPainter::Pictures& pictures = actorPainter.pictures;
    appendBytes(key, pictures.food);
    appendBytes(key, pictures.ladybug);
    appendBytes(key, pictures.hazard);
    // An id names one actor of one kind for good: with the pictures, it says which picture shows.
    for (const auto& [id, actor] : sim.actors().entries) {
        appendBytes(key, id);
        appendBytes(key, actor->visible);
        appendBytes(key, actor->position);
        appendBytes(key, actor->rotation());
        const auto* bug = dynamic_cast<const SmartBug*>(actor.get());
        appendBytes(key, bug && bug->faint);
    }
    sim.forEachBug([&key](const SmartBug& bug) {
        appendBytes(key, bug.energy > 0.0);
        appendBytes(key, static_cast<const Actor*>(bug.target));
        if (bug.target)
            appendBytes(key, bug.target->position);
    });
    return key;
}
