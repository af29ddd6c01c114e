/*
 * Keeps track of which panels are open, which ladybug is inspected and where the panel windows
 * first stand, and builds them for each frame. The inspected ladybug is held by id and looked up
 * in the simulation at each use, so its removal leaves no dangling pointer. A click sets or clears
 * that id, build turns it into figures and a picture, and drawRing marks the same ladybug in the
 * field. Pictures are repainted only while painting is on and their contents have changed, but the
 * windows themselves are shown at each build.
 */
#include "ui/Panels.hpp"

#include "actors/Geometry.hpp"
#include "brain/NetworkTrace.hpp"
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {
/// Width of each toolbar column, which the panels stand clear of: its pictures are 70 px square.
constexpr float toolbarWidth = 70.0f;
/// Room between a panel and the toolbar column or the window edge beside it.
constexpr float panelMargin = 10.0f;
/// A click this near a ladybug's centre picks it: about its picture's half diagonal.
constexpr float pickRadius = 20.0f;
/// The windows' titles, which are also their names among the panels.
constexpr const char* learningTitle = "Learning";
constexpr const char* inspectorTitle = "Inspector";
}

sf::FloatRect Panels::learningPanelArea(sf::Vector2u field)
{
    // Converting before subtracting matters, as unsigned arithmetic would wrap in a very narrow
    // window. For a width of 1280 the right edge is 1280 − 70 − 10 = 1200 and the left edge 760.
    const float right = static_cast<float>(field.x) - toolbarWidth - panelMargin;
    const float height = LearningPanel::height + PictureWindow::titleBarHeight();
    return {right - LearningPanel::width, panelMargin, LearningPanel::width, height};
}

sf::FloatRect Panels::inspectorArea(sf::Vector2u field)
{
    const float right = static_cast<float>(field.x) - toolbarWidth - panelMargin;
    // The place is worked out upwards from the bottom edge, so a taller title bar moves the top
    // and not the bottom.
    const float bottom = static_cast<float>(field.y) - panelMargin;
    const float height = NetworkPanel::height + PictureWindow::titleBarHeight();
    return {right - NetworkPanel::width, bottom - height, NetworkPanel::width, height};
}

bool Panels::closeInnermost()
{
    // One call closes one thing at most, in this fixed order, and false tells the caller that
    // nothing was open.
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
    // A click on an open panel must not reach the ladybugs beneath it. A window that has no area
    // of its own yet is taken to be at its starting place. The windows are tested with point and
    // the ladybugs with fieldPoint, so the two must not be swapped.
    if ((showLearning && learningPicture.area().value_or(learningPanelArea(field)).contains(point))
        || (inspectedBug && inspectorPicture.area().value_or(inspectorArea(field)).contains(point)))
        return;
    const SmartBug* picked = bugAt(sim, fieldPoint);
    // Bare ground and a second click on the inspected ladybug both end the inspection.
    if (!picked || (inspectedBug && *inspectedBug == picked->id))
        inspectedBug.reset();
    else
        inspectedBug = picked->id;
}

const SmartBug* Panels::bugAt(const Simulation& sim, sf::Vector2f point)
{
    const SmartBug* picked = nullptr;
    float nearest = 0.0f;
    // The nearest within 20 px wins, the limit included, and ties go to the higher id, so the
    // result does not depend on the order of the visits. With none in reach the pointer stays
    // null.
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
    // The ladybug may have gone since it was picked; the result is then empty and build shows no
    // inspector.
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
    // Counting only the strictly fitter gives equals the same rank: fitnesses 9, 7, 7 and 3 rank
    // 1, 2, 2 and 4.
    shown.rank = 1;
    for (const SmartBug& other : population) {
        if (other.fitness > bug->fitness)
            ++shown.rank;
    }
    // The elite are the first entries of the population. The match is by address, so findBug and
    // the population view must refer to the same objects; a copied ladybug would not be found.
    const std::size_t elite = sim.eliteSize();
    for (std::size_t i = 0; i < elite; ++i)
        shown.elite = shown.elite || &population[i] == bug;
    return shown;
}

void Panels::forgetRemovedBug(const Simulation& sim)
{
    // Inspection already yields nothing for a missing ladybug, but a leftover id would still make
    // clickField block the inspector's area and cost closeInnermost a call with no visible effect.
    if (inspectedBug && !sim.findBug(*inspectedBug))
        inspectedBug.reset();
}

SettingsRequest Panels::build(const SettingsState& now, const Scene& scene)
{
    // The pictures are drawn with their top-left corner at their own origin, in their window.
    static const sf::FloatRect chartArea(0.0f, 0.0f, LearningPanel::width, LearningPanel::height);
    // A fixed area at the origin also means that moving a window does not count as a change and
    // causes no rebuild.
    static const sf::FloatRect networkArea(0.0f, 0.0f, NetworkPanel::width, NetworkPanel::height);
    if (showLearning) {
        // Painting is tested first so that nothing is marked as built while it is off; the change
        // is still pending when painting starts. The same holds for the inspector below.
        if (painting && learningPanel.stale(scene.learning.version(), chartArea)) {
            learningPanel.rebuild(scene.learning.figures(), scene.learning.version(), chartArea, scene.font);
            learningPicture.paint([this](sf::RenderTarget& target) { learningPanel.draw(target); });
        }
        const sf::FloatRect first = learningPanelArea(scene.screen);
        learningPicture.show(learningTitle, {first.left, first.top}, scene.screen, showLearning);
    }
    if (const std::optional<InspectedLadybug> shown = inspection(scene.sim)) {
        if (painting && inspector.show(*shown, networkArea, scene.font))
            inspectorPicture.paint([this](sf::RenderTarget& target) { inspector.draw(target); });
        const sf::FloatRect first = inspectorArea(scene.screen);
        // The inspector has no flag of its own: it is open while a ladybug is chosen, so closing
        // its window drops the choice.
        bool open = true;
        inspectorPicture.show(inspectorTitle, {first.left, first.top}, scene.screen, open);
        if (!open)
            inspectedBug.reset();
    }
    // With the settings closed, the caller gets a default request.
    const SettingsRequest request = showSettings ? settings.show(now, showSettings) : SettingsRequest{};
    if (showKeys)
        keys.show(scene.screen, showKeys);
    shownNotice.build(scene.screen, scene.time);
    return request;
}

void Panels::startPainting()
{
    // The flag here and those of both picture windows are switched together, since build paints
    // through them.
    painting = true;
    learningPicture.startPainting();
    inspectorPicture.startPainting();
}

void Panels::showNotice(std::string text, bool failure, sf::Time now)
{
    shownNotice.show(std::move(text), failure, now);
}

void Panels::drawRing(sf::RenderTarget& target, const Simulation& sim) const
{
    if (!inspectedBug)
        return;
    // The ring goes to the ladybug's field position, so the target must be showing the field's
    // view. A removed ladybug gets no ring.
    if (const SmartBug* bug = sim.findBug(*inspectedBug))
        NetworkPanel::drawRing(target, bug->position);
}

void Panels::drawHint(sf::RenderTarget& target, const sf::Font* font, sf::Time now) const
{
    hint.draw(target, font, now);
}
