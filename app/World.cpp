#include "app/World.hpp"
#include "statistics/CsvWriter.hpp"

#include <cmath>

#include "app/FrameStats.hpp"
#include "app/PausePacer.hpp"
#include "actors/Geometry.hpp"
#include "simulation/RuleTable.hpp"
#include "ui/ToggleButton.hpp"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

namespace {
/// Speeds run 1, 2, 4, 8, 16 and wrap.
constexpr int slowestSpeed = 1;
constexpr int fastestSpeed = 16;
/// A click this near a ladybug's centre picks it: about its picture's half diagonal.
constexpr float pickRadius = 20.0f;

/// Whether a key code has a place among the keys (not `sf::Keyboard::Unknown`).
bool isKey(sf::Keyboard::Key code)
{
    return code >= 0 && code < sf::Keyboard::KeyCount;
}
}

World::World(std::istream& input, std::ostream& console, std::ostream& errors)
    : input(input)
    , console(console)
    , errors(errors)
{
}

World::~World() = default;

void World::run()
{
    if (!ready)
        return;
    running = true;
    frameStats = FrameStats::fromEnvironment(errors);
    clock.restart();
    PausePacer pacer;
    while (running) {
        pacer.turnBegins();
        sf::Event event;
        while (window && window->pollEvent(event)) {
            handleEvent(event);
            pacer.changed();
        }
        if (helpPages.failures() > 0) {
            noteHelpUnopened();
            pacer.changed();
        }
        if (!paused && !fileNameBox)
            step();
        // A paused frame changes only with an event; between them, one now and then shows the
        // notices that come and go.
        if (!paused)
            pacer.changed();
        if (hasFocus && pacer.frameDue(uptime.getElapsedTime())) {
            drawFrame();
            pacer.frameDrawn(uptime.getElapsedTime());
        }
        if (paused)
            pacer.sleepOutFrame();
        if (frameStats)
            frameStats->turnEnded(speed, paused, sim.bugIds.size());
    }
    frameStats.reset();
}

void World::step()
{
    stepTurn(clock.restart().asSeconds());
}

void World::stepTurn(float seconds, double budget)
{
    const StepPlan plan = StepPlan::of(seconds, speed);
    const sf::Clock spent;
    for (int done = 0; done < plan.count; ++done) {
        if (!StepPlan::roomForAnother(done, spent.getElapsedTime().asSeconds(), budget))
            break;
        const StepReport& stepped = stepBy(plan.seconds);
        if (frameStats)
            frameStats->worldStep(stepped.seconds);
    }
}

const StepReport& World::stepBy(float seconds)
{
    const StepReport& stepped = sim.step(seconds * static_cast<float>(speed));
    noteReport(stepped);
    return stepped;
}

void World::noteReport(const StepReport& stepReport)
{
    if (stepReport.generationEnd) {
        learning.add(*stepReport.generationEnd);
        if (csv) {
            CsvWriter::writeRow(*csv, *stepReport.generationEnd);
            csv->flush();
        }
        if (hideNonElite)
            colourElite();
    }
    if (stepReport.checkpoint) {
        const Result<std::string> kept = keepPreviousAutoSave();
        const std::string keptLine = kept ? kept.value() : kept.error();
        const Result<> saved = sim.savePopulation(appDir + settings::autoSaveName);
        stepReport.writeConsoleReport(console, saved, keptLine);
        console << std::flush;
        // The window says what went wrong or was moved too, for a user without a console.
        const std::string said = saved ? keptLine : saved.error() + (keptLine.empty() ? "" : "\n" + keptLine);
        if (!said.empty())
            notice.show(said, !saved || !kept, uptime.getElapsedTime());
    }
}

Result<std::string> World::keepPreviousAutoSave()
{
    if (autoSavedThisSession)
        return std::string();
    autoSavedThisSession = true;
    const std::string path = appDir + settings::autoSaveName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::string();
    const std::string kept = appDir + settings::previousAutoSaveName;
    std::filesystem::rename(path, kept, error);
    if (error)
        return Result<std::string>::failure("Could not keep the previous session's automatic save as '" + kept
                                            + "': " + error.message());
    return "The previous session's automatic save is kept as '" + kept + "'.";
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
    case sf::Event::Resized:
        // The field is the window.
        if (window)
            sim.size = window->getSize();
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
        else if (showSettings)
            settingsPanel.typed(event.text.unicode);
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
    // Whatever else an event does may change the paused field: its picture is painted anew.
    if (event.type != sf::Event::MouseMoved && event.type != sf::Event::MouseEntered
        && event.type != sf::Event::MouseLeft && event.type != sf::Event::GainedFocus
        && event.type != sf::Event::LostFocus)
        pausedField.markStale();
    forgetRemovedBug();
    sim.assertInvariants();
}

void World::keyReleased(sf::Keyboard::Key key)
{
    if (showSettings && key != sf::Keyboard::Escape && key != sf::Keyboard::R) {
        if (const std::optional<Rules> changed = settingsPanel.key(key, sim.rules()))
            changeRules(*changed);
        // The panel's keys are its own; the others (speed, pause, panels) act as always.
        if (key == sf::Keyboard::Up || key == sf::Keyboard::Down || key == sf::Keyboard::Left
            || key == sf::Keyboard::Right || key == sf::Keyboard::Enter || key == sf::Keyboard::BackSpace)
            return;
    }
    switch (key) {
    case sf::Keyboard::Escape:
        // The innermost thing open goes first; the box took its own Escape.
        if (showKeys)
            showKeys = false;
        else if (showSettings)
            showSettings = false;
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
        pressButtonOf(&World::onPlayPause);
        break;
    case sf::Keyboard::H:
    case sf::Keyboard::F1:
        showKeys = !showKeys;
        break;
    case sf::Keyboard::Right:
    case sf::Keyboard::Left:
        changeRules(RuleTable::stepped(RuleTable::elitism, sim.rules(), key == sf::Keyboard::Right));
        break;
    case sf::Keyboard::Up:
    case sf::Keyboard::Down:
        changeRules(RuleTable::stepped(RuleTable::mutation, sim.rules(), key == sf::Keyboard::Up));
        break;
    case sf::Keyboard::G:
        showLearning = !showLearning;
        break;
    case sf::Keyboard::R:
        showSettings = !showSettings;
        break;
    default:
        break;
    }
}

bool World::dispatchMouse(const sf::Event& event)
{
    const float x = static_cast<float>(event.mouseButton.x);
    const float y = static_cast<float>(event.mouseButton.y);
    if (event.type == sf::Event::MouseButtonReleased) {
        for (const std::unique_ptr<ImageButton>& button : buttons) {
            if (auto* toggle = dynamic_cast<ToggleButton*>(button.get()); toggle && !toggle->contains(x, y))
                toggle->releasedElsewhere();
        }
    }
    for (const std::unique_ptr<ImageButton>& button : buttons) {
        if (!button->contains(x, y))
            continue;
        if (event.type == sf::Event::MouseButtonPressed)
            button->mousePressed(event);
        else
            button->mouseReleased(event);
        return true;
    }
    return false;
}

void World::pressButtonOf(void (World::*command)())
{
    for (std::size_t i = 0; i < buttons.size() && i < buttonCommands.size(); ++i) {
        if (buttonCommands[i] != command)
            continue;
        ImageButton& button = *buttons[i];
        sf::Event click{};
        click.type = sf::Event::MouseButtonPressed;
        click.mouseButton.button = sf::Mouse::Left;
        button.mousePressed(click);
        click.type = sf::Event::MouseButtonReleased;
        button.mouseReleased(click);
        return;
    }
    (this->*command)();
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
    sim.forEachBug([&](SmartBug& bug) {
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

sf::FloatRect World::learningPanelArea() const
{
    const float right = static_cast<float>(fieldSize().x) - settings::toolbarWidth - settings::panelMargin;
    return {right - LearningPanel::width, settings::panelMargin, LearningPanel::width, LearningPanel::height};
}

sf::FloatRect World::settingsArea() const
{
    const sf::Vector2u size = fieldSize();
    return {std::round((static_cast<float>(size.x) - SettingsPanel::width) / 2.0f), settings::panelMargin,
            SettingsPanel::width, SettingsPanel::height};
}

sf::FloatRect World::inspectorArea() const
{
    const sf::Vector2u size = fieldSize();
    const float right = static_cast<float>(size.x) - settings::toolbarWidth - settings::panelMargin;
    const float bottom = static_cast<float>(size.y) - settings::panelMargin;
    return {right - NetworkPanel::width, bottom - NetworkPanel::height, NetworkPanel::width,
            NetworkPanel::height};
}

std::optional<InspectedLadybug> World::inspection() const
{
    if (!inspectedBug)
        return std::nullopt;
    const auto* bug = dynamic_cast<const SmartBug*>(sim.actors.find(*inspectedBug));
    if (!bug)
        return std::nullopt;
    InspectedLadybug shown;
    shown.id = bug->id;
    shown.network = NetworkTrace::of(sim.shared.brain, bug->genes.data(), bug->senses.data());
    shown.fitness = bug->fitness;
    shown.energy = bug->energy;
    const std::vector<Chromosome*>& population = sim.population;
    shown.population = population.size();
    shown.rank = 1;
    for (const Chromosome* other : population) {
        if (other->fitness > bug->fitness)
            ++shown.rank;
    }
    const std::size_t elite = sim.eliteSize();
    for (std::size_t i = 0; i < elite; ++i)
        shown.elite = shown.elite || population[i] == bug;
    return shown;
}

void World::forgetRemovedBug()
{
    if (inspectedBug && !dynamic_cast<const SmartBug*>(sim.actors.find(*inspectedBug)))
        inspectedBug.reset();
}

sf::Vector2u World::fieldSize() const
{
    return window && window->isOpen() ? window->getSize() : sim.size;
}

void World::colourElite()
{
    const std::size_t n = sim.population.size();
    const std::size_t k = sim.eliteSize();
    for (std::size_t i = 0; i < n; ++i)
        Simulation::bugOf(sim.population[i]).faint = i >= k;
}
