#include "app/World.hpp"

#include "app/Commands.hpp"
#include "app/FrameStats.hpp"
#include "app/PausePacer.hpp"
#include "actors/Geometry.hpp"
#include "ui/ImageButton.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>
#include <set>
#include <string>

World* theWorld = nullptr;

namespace {
/// Speeds run 1, 2, 4, 8, 16 and wrap.
constexpr int slowestSpeed = 1;
constexpr int fastestSpeed = 16;
/// The arrow keys' steps and bounds (the bounds are compared strictly).
constexpr double elitismStep = 0.01;
constexpr double elitismLow = 0.01;
constexpr double elitismHigh = 0.99;
constexpr double mutationStep = 0.001;
constexpr double mutationLow = 0.001;
constexpr double mutationHigh = 0.999;
/// A click this near a ladybug's centre picks it: about its picture's half diagonal.
constexpr float pickRadius = 20.0f;

/// The first id of `ids` that names no actor of the kind, said in a line; empty when all do.
template <typename Item>
std::string misnamed(const ActorRegistry& actors, const std::vector<ActorId>& ids, const char* kind)
{
    for (const ActorId id : ids) {
        if (!dynamic_cast<const Item*>(actors.find(id)))
            return std::string(kind) + " id " + std::to_string(id) + " names no " + kind;
    }
    return {};
}

/// Whether a key code has a place among the keys (not `sf::Keyboard::Unknown`).
bool isKey(sf::Keyboard::Key code)
{
    return code >= 0 && code < sf::Keyboard::KeyCount;
}
}

World::World() = default;

World::~World() = default;

void World::run()
{
    if (!ready)
        return;
    running = true;
    frameStats = FrameStats::fromEnvironment();
    clock.restart();
    PausePacer pacer;
    while (running) {
        pacer.turnBegins();
        sf::Event event;
        while (window && window->pollEvent(event))
            handleEvent(event);
        if (helpPages.failures() > 0)
            noteHelpUnopened();
        if (!paused && !fileNameBox)
            step();
        if (hasFocus)
            drawFrame();
        if (paused)
            pacer.sleepOutFrame();
        if (frameStats)
            frameStats->turnEnded(speed, paused, bugIds.size());
    }
    frameStats.reset();
}

void World::handleEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::LostFocus:
        hasFocus = false;
        break;
    case sf::Event::GainedFocus:
        hasFocus = true;
        break;
    case sf::Event::KeyPressed:
        // A key pressed in the box stays the box's until it comes up; a key pressed outside it is
        // the world's again.
        if (isKey(event.key.code))
            keysOfTheBox.set(event.key.code, fileNameBox.has_value());
        if (fileNameBox)
            fileNameBoxEvent(event);
        break;
    case sf::Event::TextEntered:
        if (fileNameBox)
            fileNameBoxEvent(event);
        break;
    case sf::Event::KeyReleased:
        // The Escape that cancels the box, or a Space typed in it, must not also quit the run or
        // change the speed when it comes up.
        if (fileNameBox)
            break;
        if (isKey(event.key.code) && keysOfTheBox.test(event.key.code)) {
            keysOfTheBox.reset(event.key.code);
            break;
        }
        keyReleased(event.key.code);
        break;
    case sf::Event::MouseMoved:
        tooltips.moved(sf::Vector2f(sf::Vector2i(event.mouseMove.x, event.mouseMove.y)), uptime.getElapsedTime());
        break;
    case sf::Event::MouseLeft:
        tooltips.left();
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        if (event.type == sf::Event::MouseButtonPressed)
            tooltips.pressed();
        if (fileNameBox && event.type == sf::Event::MouseButtonPressed)
            pickFromTheList(event);
        // The box holds the window as the console dialogue does: the toolbar waits for the answer.
        // Otherwise buttons keep their clicks, and the field answers a left press none of them took.
        if (!fileNameBox && !dispatchMouse(event) && event.type == sf::Event::MouseButtonPressed &&
            event.mouseButton.button == sf::Mouse::Left)
            clickField(static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y));
        break;
    default:
        // The window's close request among them: only Escape and the exit button end the run.
        break;
    }
    forgetRemovedBug();
    assertInvariants();
}

void World::keyReleased(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Escape:
        // The innermost thing open goes first; the box took its own Escape.
        if (showKeys)
            showKeys = false;
        else if (inspectedBug)
            inspectedBug.reset();
        else if (showLearning)
            showLearning = false;
        else
            running = false;
        break;
    case sf::Keyboard::Space:
    case sf::Keyboard::Add:
    case sf::Keyboard::Equal:
        speed = speed >= fastestSpeed ? slowestSpeed : speed * 2;
        break;
    case sf::Keyboard::Subtract:
    case sf::Keyboard::Hyphen:
        speed = speed <= slowestSpeed ? fastestSpeed : speed / 2;
        break;
    case sf::Keyboard::P:
        pressButtonOf(onPlayPause);
        break;
    case sf::Keyboard::H:
    case sf::Keyboard::F1:
        showKeys = !showKeys;
        break;
    case sf::Keyboard::Right:
        if (ga.elitismRate < elitismHigh)
            ga.elitismRate = ga.elitismRate + elitismStep;
        break;
    case sf::Keyboard::Left:
        if (ga.elitismRate > elitismLow)
            ga.elitismRate = ga.elitismRate - elitismStep;
        break;
    case sf::Keyboard::Up:
        if (ga.mutationRate < mutationHigh)
            ga.mutationRate = ga.mutationRate + mutationStep;
        break;
    case sf::Keyboard::Down:
        if (ga.mutationRate > mutationLow)
            ga.mutationRate = ga.mutationRate - mutationStep;
        break;
    case sf::Keyboard::G:
        showLearning = !showLearning;
        break;
    default:
        break;
    }
}

bool World::dispatchMouse(const sf::Event& event)
{
    const float x = static_cast<float>(event.mouseButton.x);
    const float y = static_cast<float>(event.mouseButton.y);
    for (const ActorId id : buttonIds) {
        auto& button = static_cast<ImageButton&>(*buttons.find(id));
        if (!button.contains(x, y))
            continue;
        if (event.type == sf::Event::MouseButtonPressed)
            button.mousePressed(event);
        else
            button.mouseReleased(event);
        return true;
    }
    return false;
}

void World::pressButtonOf(ButtonCallback command)
{
    for (const ActorId id : buttonIds) {
        auto& button = static_cast<ImageButton&>(*buttons.find(id));
        if (button.pressCallback != command && button.releaseCallback != command)
            continue;
        sf::Event click{};
        click.type = sf::Event::MouseButtonPressed;
        click.mouseButton.button = sf::Mouse::Left;
        button.mousePressed(click);
        click.type = sf::Event::MouseButtonReleased;
        button.mouseReleased(click);
        return;
    }
    command(sf::Event{});
}

void World::clickField(float x, float y)
{
    const sf::Vector2f point(x, y);
    if ((showLearning && learningPanelArea().contains(point)) || (inspectedBug && inspectorArea().contains(point)))
        return;
    const SmartBug* picked = bugAt(point);
    if (!picked || (inspectedBug && *inspectedBug == picked->id))
        inspectedBug.reset();
    else
        inspectedBug = picked->id;
}

SmartBug* World::bugAt(sf::Vector2f point) const
{
    SmartBug* picked = nullptr;
    float nearest = 0.0f;
    forEachBug([&](SmartBug& bug) {
        const float d = floatDistance(bug.sprite.getPosition(), point);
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

sf::FloatRect World::learningPanelArea() const
{
    const float right = static_cast<float>(fieldSize().x) - settings::toolbarWidth - settings::panelMargin;
    return {right - LearningPanel::width, settings::panelMargin, LearningPanel::width, LearningPanel::height};
}

sf::FloatRect World::inspectorArea() const
{
    const sf::Vector2u size = fieldSize();
    const float right = static_cast<float>(size.x) - settings::toolbarWidth - settings::panelMargin;
    const float bottom = static_cast<float>(size.y) - settings::panelMargin;
    return {right - NetworkPanel::width, bottom - NetworkPanel::height, NetworkPanel::width,
            NetworkPanel::height};
}

std::size_t World::eliteSize() const
{
    const std::size_t n = population.size();
    return std::min<std::size_t>(GeneticAlgorithm::eliteCount(n, ga.elitismRate), n);
}

std::optional<InspectedLadybug> World::inspection() const
{
    if (!inspectedBug || !SmartBug::brain)
        return std::nullopt;
    const auto* bug = dynamic_cast<const SmartBug*>(actors.find(*inspectedBug));
    if (!bug)
        return std::nullopt;
    InspectedLadybug shown;
    shown.id = bug->id;
    shown.network = NetworkTrace::of(*SmartBug::brain, bug->genes.data(), bug->senses.data());
    shown.fitness = bug->fitness;
    shown.energy = bug->energy;
    shown.population = population.size();
    shown.rank = 1;
    for (const Chromosome* other : population) {
        if (other->fitness > bug->fitness)
            ++shown.rank;
    }
    const std::size_t elite = eliteSize();
    for (std::size_t i = 0; i < elite; ++i)
        shown.elite = shown.elite || population[i] == bug;
    return shown;
}

void World::forgetRemovedBug()
{
    if (inspectedBug && !dynamic_cast<const SmartBug*>(actors.find(*inspectedBug)))
        inspectedBug.reset();
}

sf::Vector2u World::fieldSize() const
{
    return window && window->isOpen() ? window->getSize() : headlessSize;
}

double World::fieldDiagonal() const
{
    const sf::Vector2u size = fieldSize();
    const double width = size.x;
    const double height = size.y;
    return std::sqrt(height * height + width * width);
}

void World::forEachLadybugNear(sf::Vector2f at, const std::function<void(SmartBug&)>& visit)
{
    if (fieldIndex.bugsIndexed()) {
        fieldIndex.forEachBugNear(at, visit);
        return;
    }
    forEachBug(visit);
}

std::string World::invariantViolation() const
{
    if (const std::string wrong = misnamed<Food>(actors, foodIds, "food item"); !wrong.empty())
        return wrong;
    if (const std::string wrong = misnamed<Hazard>(actors, hazardIds, "hazard"); !wrong.empty())
        return wrong;
    if (population.size() != bugIds.size())
        return std::to_string(population.size()) + " chromosomes but " + std::to_string(bugIds.size()) +
            " ladybug ids";
    if (population.size() % 2 != 0)
        return "an odd number of ladybugs: " + std::to_string(population.size());
    if (population.size() < fewestBugs)
        return "fewer ladybugs than the lower limit: " + std::to_string(population.size());

    std::set<const Actor*> listed;
    for (const ActorId id : bugIds) {
        const Actor* actor = actors.find(id);
        if (!dynamic_cast<const SmartBug*>(actor))
            return "ladybug id " + std::to_string(id) + " names no ladybug";
        if (!listed.insert(actor).second)
            return "ladybug id " + std::to_string(id) + " is listed twice";
    }
    std::set<const Actor*> bred;
    const std::size_t geneCount = SmartBug::brain ? static_cast<std::size_t>(SmartBug::brain->weightCount()) : 0;
    for (std::size_t i = 0; i < population.size(); ++i) {
        const Chromosome* chromosome = population[i];
        const auto* bug = dynamic_cast<const SmartBug*>(chromosome);
        if (!bug)
            return "chromosome " + std::to_string(i) + " is not a ladybug's";
        if (!bred.insert(bug).second)
            return "chromosome " + std::to_string(i) + " stands twice in the population";
        if (!listed.count(bug))
            return "chromosome " + std::to_string(i) + " belongs to no listed ladybug";
        if (chromosome->genes.size() != geneCount)
            return "chromosome " + std::to_string(i) + " has " + std::to_string(chromosome->genes.size()) + " genes";
        for (std::size_t g = 0; g < chromosome->genes.size(); ++g) {
            if (!std::isfinite(chromosome->genes[g]))
                return "gene " + std::to_string(g) + " of chromosome " + std::to_string(i) + " is not finite";
        }
    }
    return {};
}

void World::assertInvariants() const
{
#ifndef NDEBUG
    const std::string violation = invariantViolation();
    if (!violation.empty()) {
        std::cerr << "The world broke its rules: " << violation << std::endl;
        assert(!"the world keeps its rules");
    }
#endif
}
