#include "ui/FieldView.hpp"

#include "actors/Geometry.hpp"
#include "simulation/RulesLine.hpp"
#include "ui/FontLocator.hpp"
#include "ui/StatusText.hpp"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>
#include <cmath>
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
    // A zoomed field and its lines are drawn through its view, the text stays where it stands.
    const auto paintField = [this, &sim, &text, &state](sf::RenderTarget& painted) {
        painted.clear(background);
        const sf::View screen = painted.getView();
        const auto throughField = [&painted, &state, &screen](const auto& drawing) {
            if (state.fieldView)
                painted.setView(*state.fieldView);
            drawing();
            if (state.fieldView)
                painted.setView(screen);
        };
        throughField([this, &painted, &sim] { drawField(painted, sim); });
        painted.draw(text);
        if (state.paused)
            throughField([&painted, &sim] { drawTargetLines(painted, sim); });
    };
    // Nothing of them moves while paused: a picture of them drawn once per change serves every
    // paused frame of a crowded field. A frame without it draws them anew, and the next frame
    // with it paints the picture anew.
    const bool pictured = state.paused && sim.ladybugCount() >= pictureLadybugs;
    if (pictured && keepsPicture)
        pausedField.draw(target, pausedFieldKey(text, sim, state), paintField);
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
    values.maxSpeed = state.maxSpeed;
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
    const sf::FloatRect shown = ActorPainter::shownBy(target.getView());
    std::size_t crowded = 0;
    if (sim.ladybugCount() >= markLadybugs) {
        sim.forEachBug([&crowded, &shown](const SmartBug& bug) {
            crowded += bug.visible && ActorPainter::mayShow(shown, bug.position, CrowdMarks::noseLength);
        });
    }
    painter.draw(sim.actors(), target, fieldBatch, shown, crowded >= markLadybugs ? &crowd : nullptr);
}

void FieldView::drawTargetLines(sf::RenderTarget& target, const Simulation& sim)
{
    const sf::FloatRect shown = ActorPainter::shownBy(target.getView());
    // One call per line: the library hands a shape's transform to the graphics driver, whose
    // rounding a batch transformed on the processor would not match to the pixel.
    sim.forEachBug([&target, &shown](const SmartBug& bug) {
        if (!(bug.energy > 0.0) || !bug.visible)
            return;
        // The line's box, widened by its thickness, against the view: a line beside it draws nothing.
        const sf::Vector2f end = bug.target ? bug.target->position : bug.position;
        const sf::Vector2f middle = (bug.position + end) / 2.0f;
        const float reach = std::max(std::abs(end.x - bug.position.x), std::abs(end.y - bug.position.y)) / 2.0f
            + targetLineThickness + 1.0f;
        if (!ActorPainter::mayShow(shown, middle, reach))
            return;
        // A ladybug without a target gets a speck: width and angle are both −1.
        sf::RectangleShape line(sf::Vector2f(static_cast<float>(distance(bug.target, bug)), targetLineThickness));
        line.setPosition(bug.position);
        line.setRotation(static_cast<float>(bearing(bug.target, bug)));
        line.setFillColor(targetLine);
        target.draw(line);
    });
}

std::string FieldView::pausedFieldKey(const sf::Text& text, const Simulation& sim, const WindowState& state) const
{
    const bool paused = state.paused;
    std::string key;
    const std::basic_string<sf::Uint32> shown = text.getString().toUtf32();
    appendBytes(key, shown.size());
    key.append(reinterpret_cast<const char*>(shown.data()), shown.size() * sizeof(sf::Uint32));
    appendBytes(key, text.getFont());
    appendBytes(key, text.getCharacterSize());
    appendBytes(key, text.getFillColor());
    appendBytes(key, text.getPosition());
    appendBytes(key, paused);
    appendBytes(key, state.fieldView.has_value());
    if (state.fieldView) {
        appendBytes(key, state.fieldView->getCenter());
        appendBytes(key, state.fieldView->getSize());
    }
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
