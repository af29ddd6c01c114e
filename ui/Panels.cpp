#include "ui/Panels.hpp"

#include "actors/Geometry.hpp"
#include "brain/NetworkTrace.hpp"
#include "ui/KeyList.hpp"
#include "ui/MessagePanel.hpp"

#include <SFML/System/String.hpp>

#include <cmath>
#include <cstddef>
#include <utility>

namespace {
/// Width of each toolbar column, which the panels stand clear of: its pictures are 70 px square.
constexpr float toolbarWidth = 70.0f;
/// Room between a panel and the toolbar column or the window edge beside it.
constexpr float panelMargin = 10.0f;
/// A click this near a ladybug's centre picks it: about its picture's half diagonal.
constexpr float pickRadius = 20.0f;
}

sf::FloatRect Panels::learningPanelArea(sf::Vector2u field)
{
    const float right = static_cast<float>(field.x) - toolbarWidth - panelMargin;
    return {right - LearningPanel::width, panelMargin, LearningPanel::width, LearningPanel::height};
}

sf::FloatRect Panels::inspectorArea(sf::Vector2u field)
{
    const float right = static_cast<float>(field.x) - toolbarWidth - panelMargin;
    const float bottom = static_cast<float>(field.y) - panelMargin;
    return {right - NetworkPanel::width, bottom - NetworkPanel::height, NetworkPanel::width, NetworkPanel::height};
}

bool Panels::closeInnermost()
{
    if (showKeys)
        showKeys = false;
    else if (showSettings)
        showSettings = false;
    else if (inspectedBug)
        inspectedBug.reset();
    else if (showLearning)
        showLearning = false;
    else
        return false;
    return true;
}

void Panels::clickField(sf::Vector2f point, sf::Vector2f fieldPoint, const Simulation& sim, sf::Vector2u field)
{
    if ((showLearning && learningPanelArea(field).contains(point))
        || (inspectedBug && inspectorArea(field).contains(point)))
        return;
    const SmartBug* picked = bugAt(sim, fieldPoint);
    if (!picked || (inspectedBug && *inspectedBug == picked->id))
        inspectedBug.reset();
    else
        inspectedBug = picked->id;
}

const SmartBug* Panels::bugAt(const Simulation& sim, sf::Vector2f point)
{
    const SmartBug* picked = nullptr;
    float nearest = 0.0f;
    sim.forEachBug([&](const SmartBug& bug) {
        const float d = floatDistance(bug.position, point);
        if (d > pickRadius)
            return;
        // Ladybugs are drawn in id order: of two at one distance, the later stands on top.
        if (!picked || d < nearest || (d == nearest && bug.id > picked->id)) {
            picked = &bug;
            nearest = d;
        }
    });
    return picked;
}

std::optional<InspectedLadybug> Panels::inspection(const Simulation& sim) const
{
    if (!inspectedBug)
        return std::nullopt;
    const SmartBug* bug = sim.findBug(*inspectedBug);
    if (!bug)
        return std::nullopt;
    InspectedLadybug shown;
    shown.id = bug->id;
    // The activation the ladybug's own move used, so the figures are what it computed.
    shown.network = NetworkTrace::of(sim.network(), bug->genes.data(), bug->senses.data(),
        sim.rules().fastMath ? fastLogistic : logistic);
    shown.fitness = bug->fitness;
    shown.energy = bug->energy;
    const PopulationView population = sim.population();
    shown.population = population.size();
    shown.rank = 1;
    for (const SmartBug& other : population) {
        if (other.fitness > bug->fitness)
            ++shown.rank;
    }
    const std::size_t elite = sim.eliteSize();
    for (std::size_t i = 0; i < elite; ++i)
        shown.elite = shown.elite || &population[i] == bug;
    return shown;
}

void Panels::forgetRemovedBug(const Simulation& sim)
{
    if (inspectedBug && !sim.findBug(*inspectedBug))
        inspectedBug.reset();
}

SettingsRequest Panels::buildSettings(const SettingsState& now)
{
    if (!showSettings)
        return {};
    return settings.show(now, showSettings);
}

void Panels::showNotice(std::string text, bool failure, sf::Time now)
{
    shownNotice.show(std::move(text), failure, now);
}

void Panels::drawRing(sf::RenderTarget& target, const Simulation& sim) const
{
    if (!inspectedBug)
        return;
    if (const SmartBug* bug = sim.findBug(*inspectedBug))
        NetworkPanel::drawRing(target, bug->position);
}

void Panels::draw(sf::RenderTarget& target, const Simulation& sim, const LearningHistory& learning,
                  sf::Vector2u field, const sf::Font* font, sf::Time now)
{
    // The panels stand clear of the toolbar and the status text, over the field.
    if (showLearning) {
        const sf::FloatRect area = learningPanelArea(field);
        if (learningPanel.stale(learning.version(), area))
            learningPanel.rebuild(learning.figures(), learning.version(), area, font);
        learningPanel.draw(target);
    }
    if (const std::optional<InspectedLadybug> shown = inspection(sim)) {
        inspector.show(*shown, inspectorArea(field), font);
        inspector.draw(target);
    }

    hint.draw(target, font, now);
    if (showKeys)
        KeyList::draw(target, font);
    if (shownNotice.shownAt(now))
        MessagePanel::draw(target, font, sf::String::fromUtf8(shownNotice.text().begin(), shownNotice.text().end()),
                           shownNotice.isFailure() ? MessagePanel::Look::Failure : MessagePanel::Look::Notice,
                           MessagePanel::Place::Top);
}
