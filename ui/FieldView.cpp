#include "ui/FieldView.hpp"

#include "actors/Geometry.hpp"
#include "simulation/RulesLine.hpp"
#include "ui/FontLocator.hpp"
#include "ui/StatusText.hpp"

#include <SFML/Graphics/RectangleShape.hpp>

#include <filesystem>
#include <system_error>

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

Result<> FieldView::loadFont(const std::string& appDir)
{
    hasFont = false;
    for (const std::string& file : FontLocator::candidates(appDir)) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored) && statusFont.loadFromFile(file)) {
            hasFont = true;
            return {};
        }
    }
    return Result<>::failure("No font for the status text was found (DejaVuSans.ttf, beside the program or among "
                             "the system's fonts); the program runs without its status text.");
}

void FieldView::draw(sf::RenderTarget& target, const Simulation& sim, const WindowState& state)
{
    const sf::Text text = statusText(target, sim, state);
    // The field, the status text and the target lines, in that order: the lines lie over the text.
    const auto paintField = [this, &sim, &text, paused = state.paused](sf::RenderTarget& painted) {
        painted.clear(background);
        drawField(painted, sim);
        painted.draw(text);
        if (paused)
            drawTargetLines(painted, sim);
    };
    // Nothing of them moves while paused: a picture of them drawn once per change serves every
    // paused frame of a crowded field. A frame without it draws them anew, and the next frame
    // with it paints the picture anew.
    const bool pictured = state.paused && sim.ladybugCount() >= pictureLadybugs;
    if (pictured && keepsPicture)
        pausedField.draw(target, pausedFieldKey(text, sim, state.paused), paintField);
    else
        paintField(target);
    if (!pictured)
        pausedField.markStale();
}

sf::Text FieldView::statusText(const sf::RenderTarget& target, const Simulation& sim, const WindowState& state) const
{
    StatusValues values;
    values.foodCount = sim.foodCount();
    values.bugCount = sim.ladybugCount();
    values.hazardCount = sim.hazardCount();
    values.respawnFood = sim.respawnsFood();
    values.hideNonElite = state.hideNonElite;
    values.paused = state.paused;
    values.generation = sim.generation();
    values.speed = state.speed;
    const Rules rules = sim.rules();
    values.mutationRate = rules.mutationRate;
    values.elitismRate = rules.elitismRate;
    const std::string otherRules = RulesLine::options(rules);
    if (!otherRules.empty())
        values.rulesLine = "Rules not the design's: " + otherRules;

    sf::Text text;
    if (hasFont)
        text.setFont(statusFont);
    text.setString(StatusText::compose(values));
    text.setCharacterSize(StatusText::characterSize);
    text.setFillColor(state.paused ? pausedText : runningText);
    text.setPosition(StatusText::position(target.getSize().y, text.getCharacterSize(), !values.rulesLine.empty()));
    return text;
}

void FieldView::drawField(sf::RenderTarget& target, const Simulation& sim)
{
    painter.draw(sim.actors(), target, fieldBatch);
}

void FieldView::drawTargetLines(sf::RenderTarget& target, const Simulation& sim)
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

std::string FieldView::pausedFieldKey(const sf::Text& text, const Simulation& sim, bool paused) const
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
    const ActorPainter::Pictures& pictures = painter.pictures;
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
