#include "app/World.hpp"

#include "ui/FontLocator.hpp"

#include "app/FrameStats.hpp"
#include "app/PausePacer.hpp"
#include "app/Settings.hpp"
#include "persistence/PopulationDialogue.hpp"
#include "platform/ExecutablePath.hpp"
#include "platform/GraphicsErrorFilter.hpp"
#include "platform/PictureFolder.hpp"
#include "platform/StampedName.hpp"
#include "simulation/RulesLine.hpp"
#include "simulation/StepWorkers.hpp"
#include "statistics/CsvWriter.hpp"
#include "statistics/SvgPlot.hpp"
#include "simulation/RuleTable.hpp"
#include "persistence/PopulationStore.hpp"
#include "ui/FontLocator.hpp"
#include "ui/LearningPanel.hpp"
#include "ui/ToggleButton.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>

namespace {
/// Speeds run 1, 2, 4, 8, 16 and wrap.
constexpr int slowestSpeed = 1;
constexpr int fastestSpeed = 16;

enum class Column { Left, Right };
/// Buttons stand a fixed offset below the window's top edge, or above its bottom edge.
enum class Edge { Top, Bottom };

struct ToolbarEntry {
    const char* image;
    /// The off picture of a toggle button; null for a plain button.
    const char* offImage;
    /// The state that a toggle button shows: its on picture while this answers true.
    bool (*shows)(const World& world);
    Column column;
    Edge edge;
    unsigned offset;
    void (World::*command)();
    bool onPress;
    /// A toggle's picture waits for the release of a press on it.
    bool followsOnRelease;
    /// What the pointer resting on it shows: the button's name and its key, if any.
    const char* name;
};

bool showsPaused(const World& world)
{
    return world.paused;
}

bool showsRespawning(const World& world)
{
    return world.sim.respawnsFood();
}

bool showsElite(const World& world)
{
    return world.hideNonElite;
}

/// The toolbar, in the order that clicks are offered to it. Pictures are 70 px apart.
const ToolbarEntry toolbarLayout[] = {
    {"/Images/exit.png", nullptr, nullptr, Column::Right, Edge::Top, 0, &World::onExit, false, false, "Exit (Escape)"},
    {"/Images/help.png", nullptr, nullptr, Column::Right, Edge::Top, 70, &World::onHelp, false, false,
     "Help page in the browser (H or F1: the keys)"},
    {"/Images/save.png", nullptr, nullptr, Column::Right, Edge::Bottom, 140, &World::onSave, true, false,
     "Save the population"},
    {"/Images/load.png", nullptr, nullptr, Column::Right, Edge::Bottom, 70, &World::onLoad, true, false,
     "Load a population"},
    {"/Images/play.png", "/Images/pause.png", showsPaused, Column::Right, Edge::Bottom, 0, &World::onPlayPause, true,
     false, "Pause / play (P)"},
    {"/Images/less_food.png", nullptr, nullptr, Column::Left, Edge::Top, 0, &World::onLessFood, false, false,
     "Less food"},
    {"/Images/more_food.png", nullptr, nullptr, Column::Left, Edge::Top, 70, &World::onMoreFood, false, false,
     "More food"},
    {"/Images/respwan_food_on.png", "/Images/respwan_food_off.png", showsRespawning, Column::Left, Edge::Top, 140,
     &World::onRespawnFood, true, true, "Respawn eaten food on / off"},
    {"/Images/less_ladybug.png", nullptr, nullptr, Column::Left, Edge::Top, 210, &World::onLessBugs, false, false,
     "Fewer ladybugs"},
    {"/Images/more_ladybug.png", nullptr, nullptr, Column::Left, Edge::Top, 280, &World::onMoreBugs, false, false,
     "More ladybugs"},
    {"/Images/elite_ladybug_on.png", "/Images/elite_ladybug_off.png", showsElite, Column::Left, Edge::Top, 350,
     &World::onEliteOnly, true, false, "Elite ladybugs opaque, the others faint: on / off"},
    {"/Images/less_hazard.png", nullptr, nullptr, Column::Left, Edge::Top, 420, &World::onLessHazards, false, false,
     "Fewer hazards"},
    {"/Images/more_hazard.png", nullptr, nullptr, Column::Left, Edge::Top, 490, &World::onMoreHazards, false, false,
     "More hazards"},
};

/// The first full-screen mode is the best the display offers; some displays list none.
sf::VideoMode fullScreenMode()
{
    const std::vector<sf::VideoMode>& modes = sf::VideoMode::getFullscreenModes();
    return modes.empty() ? sf::VideoMode::getDesktopMode() : modes.front();
}

}

World::World(const ProgramStart& start, const ProgramConsole& console, LoopClock& clock)
    : clock(clock)
    , dialogues(start.dialoguesInWindow, console, clock,
                [this](const std::string& text, bool failure) { showNotice(text, failure); })
    , input(console.input)
    , console(console.output)
    , errors(console.errors)
    , start(start)
    , sessionStart(std::time(nullptr))
    , capture([this](const std::string& text, bool failure) { showNotice(text, failure); })
{
    sim.seed(start.options.seed ? *start.options.seed : static_cast<std::uint32_t>(std::time(nullptr)));
}

std::unique_ptr<World> World::open(const ProgramStart& start, const ProgramConsole& console, LoopClock& clock)
{
    auto world = std::make_unique<World>(start, console, clock);
    world->setup();
    return world;
}

World::~World()
{
    // The last automatic save is written whole and reported before the program ends.
    finishSaves();
}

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
            fastPacer.inputCame();
        }
        if (helpPages.failures() > 0) {
            noteHelpUnopened();
            pacer.changed();
        }
        const bool flatOut = fastForwarding() && !dialogues.box();
        if (flatOut && paused) {
            finishGeneration();
        } else if (flatOut) {
            // The clock runs on, so that the speed that follows `max` counts from now.
            clock.restart();
            stepFixed(FastForward::turnBudget);
        } else if (!paused && !dialogues.box()) {
            step();
        }
        if (flatOut || paused || dialogues.box())
            behind = false;
        autoSaving.reportDone();
        // A paused frame changes only with an event; between them, one now and then shows the
        // notices that come and go.
        if (!paused || (gui && gui->wantsAnotherFrame()))
            pacer.changed();
        if (gui && gui->wantsAnotherFrame())
            fastPacer.inputCame();
        const sf::Time now = uptime.getElapsedTime();
        const bool frameDue = flatOut
            ? fastPacer.frameDue(now)
            : pacer.frameDue(now) && crowdPacer.frameDue(behind, sim.ladybugCount(), now);
        if (hasFocus && frameDue) {
            drawFrame();
            const sf::Time drawn = uptime.getElapsedTime();
            pacer.frameDrawn(drawn);
            crowdPacer.frameDrawn(now, drawn);
            fastPacer.frameDrawn(now);
        }
        if (paused && !flatOut)
            pacer.sleepOutFrame();
        if (frameStats)
            frameStats->turnEnded(speed, paused, sim.ladybugCount());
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
    behind = false;
    for (int done = 0; done < plan.count; ++done) {
        if (!StepPlan::roomForAnother(done, spent.getElapsedTime().asSeconds(), budget)) {
            behind = true;
            break;
        }
        const StepReport& stepped = stepBy(plan.seconds);
        if (frameStats)
            frameStats->worldStep(stepped.seconds);
    }
}

bool World::stepFixed(double budget, bool untilGenerationEnd)
{
    const sf::Clock spent;
    const auto roomForAnother = [&spent, budget](int done) {
        const double elapsed = spent.getElapsedTime().asSeconds();
        // Steps quicker than the clock's microsecond still end a budget of none after the first.
        return done == 0 || (elapsed < budget && StepPlan::roomForAnother(done, elapsed, budget));
    };
    for (int done = 0; roomForAnother(done); ++done) {
        const StepReport& stepped = sim.step(settings::fixedStep);
        noteReport(stepped);
        if (frameStats)
            frameStats->worldStep(stepped.seconds);
        if (untilGenerationEnd && stepped.generationEnd)
            return true;
    }
    return false;
}

void World::finishGeneration(double budget)
{
    if (!toGenerationEnd)
        return;
    if (!paused || stepFixed(budget, true))
        toGenerationEnd = false;
    field.markStale();
}

bool World::fastForwarding() const
{
    return paused ? toGenerationEnd : maxSpeed;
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
        if (start.csv) {
            CsvWriter::writeRow(*start.csv, *stepReport.generationEnd);
            start.csv->flush();
        }
        if (hideNonElite)
            colourElite();
    }
    if (stepReport.checkpoint)
        saveAtCheckpoint(stepReport);
}

void World::saveAtCheckpoint(const StepReport& stepReport)
{
    const std::string path = appDir + settings::autoSaveName;
    if (!autoSaves)
        autoSaves.emplace(path, sessionStart);
    // The genes are copied now, the file is written on the writer's thread; the history is only
    // ever touched there.
    autoSaving.post([this, path, population = sim.populationCopy(), checkpoint = *stepReport.checkpoint]() {
        const Result<std::string> kept = autoSaves->keepEarlier();
        std::string keptLine = kept ? kept.value() : kept.error();
        const Result<> saved = PopulationStore::save(path, population);
        bool failed = !saved || !kept;
        if (saved) {
            if (const Result<> recorded = autoSaves->record(); !recorded) {
                keptLine += (keptLine.empty() ? "" : "\n") + recorded.error();
                failed = true;
            }
        }
        return BackgroundWriter::Report(
            [this, checkpoint, saved, keptLine, failed]() { reportCheckpointSave(checkpoint, saved, keptLine, failed); });
    });
}

void World::reportCheckpointSave(const StepReport::Checkpoint& checkpoint, const Result<>& saved,
    const std::string& keptLine, bool failed)
{
    StepReport report;
    report.checkpoint = checkpoint;
    report.writeConsoleReport(console, saved, keptLine);
    console << std::flush;
    // The window says what went wrong or was kept too, for a user without a console.
    const std::string said = saved ? keptLine : saved.error() + (keptLine.empty() ? "" : "\n" + keptLine);
    if (!said.empty())
        showNotice(said, failed);
}

void World::finishSaves()
{
    autoSaving.finish();
}

Result<> World::writePopulation(const std::string& path)
{
    // The user's file may be the automatic save's, and its report comes first.
    finishSaves();
    return PopulationStore::save(path, [this](std::ostream& out) { return sim.writePopulation(out); });
}

void World::handleEvent(const sf::Event& event)
{
    fitCamera();
    const bool theBoxs = dialogues.handle(event, fieldSize());
    // What a panel takes (a click on it, typing into its field) means nothing to the rest.
    const bool thePanels = !theBoxs && gui && gui->handle(event);
    // The modifier keys are followed whoever takes their strokes: a click on the field reads them.
    fieldMouse.keyEvent(event);
    switch (event.type) {
    case sf::Event::LostFocus:
        hasFocus = false;
        fieldMouse.forgetKeys();
        fieldMouse.endDrag();
        break;
    case sf::Event::GainedFocus:
        hasFocus = true;
        break;
    case sf::Event::Resized:
        // The field is the window.
        if (window)
            sim.setFieldSize(window->getSize());
        break;
    case sf::Event::KeyReleased:
        if (!theBoxs && !thePanels)
            keyReleased(event.key.code);
        break;
    case sf::Event::MouseMoved: {
        const sf::Vector2i pointer(event.mouseMove.x, event.mouseMove.y);
        toolbar.pointerMoved(sf::Vector2f(pointer), uptime.getElapsedTime());
        if (dragFrom && pointer != *dragFrom) {
            fieldCamera.pan(sf::Vector2f(pointer - *dragFrom));
            dragFrom = pointer;
            field.markStale();
        }
        if (const std::optional<ActorId> held = fieldMouse.dragged()) {
            // A drag ends where the item goes: gone, it ends here.
            if (!sim.moveItem(*held, fieldPoint(pointer)))
                fieldMouse.endDrag();
            field.markStale();
        }
        break;
    }
    case sf::Event::MouseWheelScrolled:
        if (!theBoxs && !thePanels && event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel)
            fieldCamera.wheel(sf::Vector2f(sf::Vector2i(event.mouseWheelScroll.x, event.mouseWheelScroll.y)),
                              event.mouseWheelScroll.delta);
        break;
    case sf::Event::MouseLeft:
        toolbar.pointerLeft();
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        if (event.type == sf::Event::MouseButtonPressed)
            toolbar.pointerPressed();
        if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Right)
            dragFrom.reset();
        if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Left)
            fieldMouse.endDrag();
        // Buttons keep their clicks (of any button), and the field answers a left press none of
        // them took; a right press on the field begins a drag that pans it.
        if (!theBoxs && !thePanels && !toolbar.dispatchMouse(event) && event.type == sf::Event::MouseButtonPressed) {
            const sf::Vector2i pixel(event.mouseButton.x, event.mouseButton.y);
            if (event.mouseButton.button == sf::Mouse::Left)
                pressField(pixel);
            else if (event.mouseButton.button == sf::Mouse::Right)
                dragFrom = pixel;
        }
        break;
    default:
        // The window's close request among them: only Escape and the exit button end the run.
        break;
    }
    // Whatever else an event does may change the paused field: its picture is painted anew.
    if (event.type != sf::Event::MouseMoved && event.type != sf::Event::MouseEntered
        && event.type != sf::Event::MouseLeft && event.type != sf::Event::GainedFocus
        && event.type != sf::Event::LostFocus)
        field.markStale();
    overlay.forgetRemovedBug(sim);
    sim.assertInvariants();
}

void World::pressField(sf::Vector2i pixel)
{
    const sf::Vector2f at = fieldPoint(pixel);
    switch (fieldMouse.toolFor(fieldTool)) {
    case FieldTool::Inspect:
        overlay.clickField(sf::Vector2f(pixel), at, sim, fieldSize());
        break;
    case FieldTool::Food:
        sim.addFoodAt(at);
        break;
    case FieldTool::Hazard:
        sim.addHazardAt(at);
        break;
    case FieldTool::Move:
        if (const std::optional<ActorId> item = sim.itemNear(at, FieldMouse::pickRadius))
            fieldMouse.startDrag(*item);
        break;
    case FieldTool::Remove:
        if (const std::optional<ActorId> item = sim.itemNear(at, FieldMouse::pickRadius))
            sim.removeItem(*item);
        break;
    }
}

void World::keyReleased(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Escape:
        // The innermost thing open goes first; the box took its own Escape.
        if (!overlay.closeInnermost())
            running = false;
        break;
    case sf::Keyboard::Space:
    case sf::Keyboard::Add:
    case sf::Keyboard::Equal:
        // At `max` the keys leave it and step from the speed before it.
        maxSpeed = false;
        speed = speed >= fastestSpeed ? slowestSpeed : speed * 2;
        break;
    case sf::Keyboard::Subtract:
    case sf::Keyboard::Hyphen:
        maxSpeed = false;
        speed = speed <= slowestSpeed ? fastestSpeed : speed / 2;
        break;
    case sf::Keyboard::M:
        maxSpeed = !maxSpeed;
        break;
    case sf::Keyboard::P:
        onPlayPause();
        break;
    case sf::Keyboard::Period:
        if (paused && !toGenerationEnd)
            noteReport(sim.step(settings::fixedStep));
        break;
    case sf::Keyboard::N:
        if (paused)
            toGenerationEnd = true;
        break;
    case sf::Keyboard::H:
    case sf::Keyboard::F1:
        overlay.toggleKeys();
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
        overlay.toggleLearning();
        break;
    case sf::Keyboard::R:
        overlay.toggleSettings();
        break;
    case sf::Keyboard::F12:
        capture.wantPicture(pictureFile("vivarium", ".png"));
        break;
    case sf::Keyboard::F9:
        toggleVideo();
        break;
    case sf::Keyboard::C:
        if (overlay.learningShown())
            saveLearningChart();
        break;
    case sf::Keyboard::Home:
        fieldCamera.reset();
        break;
    case sf::Keyboard::F:
        toggleFollowing();
        break;
    default:
        break;
    }
}

sf::Vector2u World::fieldSize() const
{
    return window && window->isOpen() ? window->getSize() : sim.fieldSize();
}

void World::colourElite()
{
    sim.markElite(true);
}

void World::setup()
{
    appDir = executableDirectory();
    // Only the window's creation is filtered: what the library says before it (such as a display
    // it cannot open, on its way to ending the program) goes out as it is.
    const sf::VideoMode mode = fullScreenMode();
    {
        const GraphicsErrorFilter quiet;
        window.emplace(mode, settings::windowTitle, sf::Style::Fullscreen, sf::ContextSettings());
    }
    sim.setFieldSize(window->getSize());
    if (const Result<> font = field.loadFont(appDir); !font)
        errors << font.error() << std::endl;
    gui.emplace(FontLocator::firstFound(appDir));
    gui->attachToWindow();
    overlay.startPainting();

    const sf::Vector2u size = window->getSize();
    for (const ToolbarEntry& entry : toolbarLayout) {
        const sf::Texture* image = textures.get(textures.load(appDir + entry.image));
        std::unique_ptr<ImageButton> button;
        if (entry.offImage) {
            const sf::Texture* offImage = textures.get(textures.load(appDir + entry.offImage));
            const auto shows = entry.shows;
            auto toggle = std::make_unique<ToggleButton>(image, offImage, [this, shows] { return shows(*this); });
            toggle->followsOnRelease = entry.followsOnRelease;
            button = std::move(toggle);
        } else {
            button = std::make_unique<ImageButton>(image);
        }

        const sf::IntRect picture = button->sprite.getTextureRect();
        const unsigned w = static_cast<unsigned>(picture.width);
        const unsigned h = static_cast<unsigned>(picture.height);
        const unsigned x = entry.column == Column::Right ? size.x - w : 0u;
        const unsigned y = entry.edge == Edge::Top ? entry.offset : size.y - h - entry.offset;
        button->sprite.setPosition(static_cast<float>(x), static_cast<float>(y));

        const auto command = entry.command;
        (entry.onPress ? button->pressCallback : button->releaseCallback) = [this, command](const sf::Event&) {
            (this->*command)();
        };
        toolbar.add(std::move(button), entry.name);
    }

    ActorPainter::Pictures pictures;
    pictures.food = textures.get(textures.load(appDir + "/Images/food.png"));
    pictures.ladybug = textures.get(textures.load(appDir + "/Images/ladybug.png"));
    // No hazard exists yet; the user adds them later.
    pictures.hazard = textures.get(textures.load(appDir + "/Images/hazard.png"));
    field.setPictures(pictures);
    populate(start.options.food, start.options.ladybugs / 2);
    applyStart();
    ready = true;
}

void World::populate(int foodCount, int bugPairs)
{
    sim.populate(foodCount, bugPairs);
}

void World::applyStart()
{
    const ProgramOptions& options = start.options;
    // The world step on every core unless told otherwise; any count gives the same world.
    sim.setThreads(options.threads > 0 ? options.threads : StepWorkers::machineCores());
    sim.applyRules(options.rules());
    // A new world places no eaten food anew: the command turns it on, and its button shows it.
    if (options.respawn)
        onRespawnFood();
    // As in the lab, hazards come last, as if the hazard button were pressed at the start.
    for (int i = 0; i < options.hazards; ++i)
        onMoreHazards();
    speed = options.speed;
    maxSpeed = options.maxSpeed;
    if (!options.file.empty()) {
        const Result<std::string> loaded = loadWithRules(options.file);
        assert(loaded);
        showNotice(loaded.value().empty() ? "Population loaded from '" + options.file + "'." : loaded.value(), false);
    }
    if (!options.record.empty() && window) {
        if (const Result<> recording = capture.startVideo(options.record, window->getSize()); !recording) {
            errors << "vivarium: " << recording.error() << std::endl;
            showNotice(recording.error(), true);
        }
    }
    if (start.firstStart)
        overlay.startHint(uptime.getElapsedTime());
}

std::string World::pictureFile(const std::string& what, const std::string& ending) const
{
    return StampedName::fresh(PictureFolder::path(appDir), what, std::time(nullptr), ending);
}

void World::toggleVideo()
{
    if (capture.recording()) {
        capture.endVideo();
        return;
    }
    if (!window)
        return;
    if (const Result<> started = capture.startVideo(pictureFile("vivarium", ".mp4"), window->getSize()); !started)
        showNotice(started.error(), true);
}

void World::saveLearningChart()
{
    const std::string drawing = pictureFile("learning", ".svg");
    const std::string picture = drawing.substr(0, drawing.size() - 4) + ".png";
    std::error_code error;
    std::filesystem::create_directories(PictureFolder::path(appDir), error);
    std::ofstream svg(drawing, std::ios::binary);
    SvgPlot::write(svg, learning.records(), "from the window, generation " + std::to_string(sim.generation()));
    svg.close();
    // The panel drawn on its own, as it shows: a notice over it stays out of the picture.
    LearningPanel panel;
    const sf::FloatRect area(0.0f, 0.0f, LearningPanel::width, LearningPanel::height);
    panel.rebuild(learning.figures(), learning.version(), area, field.font());
    sf::RenderTexture canvas;
    bool drawn = canvas.create(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    if (drawn) {
        canvas.clear(sf::Color::White);
        panel.draw(canvas);
        canvas.display();
        drawn = canvas.getTexture().copyToImage().saveToFile(picture);
    }
    if (!svg || !drawn) {
        showNotice("Could not save the learning chart to '" + (svg ? picture : drawing) + "'.", true);
        return;
    }
    showNotice("Learning chart saved to '" + picture + "' and '" + drawing + "'.", false);
}

void World::changeRules(const Rules& rules)
{
    const bool recoded = rules.receptorCoding != sim.rules().receptorCoding;
    sim.applyRules(rules);
    if (!recoded)
        return;
    // The same genes steer differently under the other coding: what was learnt is not theirs.
    learning.startOver(sim.generation(), LearningFigures::Restart::recoding);
    const std::string said = std::string("Receptor coding now ") + RuleTable::codingName(rules.receptorCoding)
        + ": genes bred for one coding mean other things under the other, so the learning history starts anew.";
    // The settings window says so inside itself; anywhere else a notice does.
    historyNote = said;
    if (!overlay.settingsShown())
        showNotice(said, false);
}

void World::onExit()
{
    running = false;
}

void World::onHelp()
{
    if (!helpPages.open(appDir + settings::helpPage).ok())
        noteHelpUnopened();
}

void World::noteHelpUnopened()
{
    const std::string address = appDir + settings::helpPage;
    errors << "Could not open the help page " << address << '\n';
    showNotice("No browser opened the help page. Open it yourself: " + address, true);
}

void World::onSave()
{
    dialogues.ask(
        PopulationDialogue::Kind::Save, appDir, window ? &*window : nullptr,
        [this](const std::string& path) { savePopulation(path); },
        [this](const std::string& path) {
            const Result<> saved = writePopulation(path);
            return saved ? Result<std::string>(std::string()) : Result<std::string>::failure(saved.error());
        });
}

void World::onLoad()
{
    dialogues.ask(
        PopulationDialogue::Kind::Load, appDir, window ? &*window : nullptr,
        [this](const std::string& path) { loadPopulation(path); },
        [this](const std::string& path) { return loadWithRules(path); });
}

void World::onPlayPause()
{
    paused = !paused;
    if (!paused) {
        // A run to the generation's end (N) belongs to the pause.
        toGenerationEnd = false;
        clock.restart();
    }
}

void World::onLessFood()
{
    sim.removeFood();
}

void World::onMoreFood()
{
    sim.addFood();
}

void World::onRespawnFood()
{
    sim.setRespawnFood(!sim.respawnsFood());
}

void World::onLessBugs()
{
    sim.removeBugs();
}

void World::onMoreBugs()
{
    sim.addBugs(1);
}

void World::onEliteOnly()
{
    hideNonElite = !hideNonElite;
    if (hideNonElite) {
        colourElite();
        return;
    }
    sim.markElite(false);
}

void World::onLessHazards()
{
    sim.removeHazard();
}

void World::onMoreHazards()
{
    sim.addHazard();
}

bool World::savePopulation(const std::string& path)
{
    const Result<> saved = writePopulation(path);
    if (!saved)
        errors << saved.error() << std::endl;
    return saved.ok();
}

bool World::loadPopulation(const std::string& path)
{
    const Result<std::string> loaded = loadWithRules(path);
    if (!loaded) {
        errors << loaded.error() << std::endl;
        return false;
    }
    // Only a change of rules is news on the console: a load under the same rules says nothing.
    if (!loaded.value().empty()) {
        console << loaded.value() << std::endl;
        showNotice(loaded.value(), false);
    }
    return true;
}

Result<std::string> World::loadWithRules(const std::string& path)
{
    // The file may be the automatic save being written.
    finishSaves();
    const Rules before = sim.rules();
    const Result<> loaded = PopulationStore::load(
        path, [this](const PopulationStore::Read& read) { return sim.applyPopulation(read.contents, read.firstLine); });
    if (!loaded)
        return Result<std::string>::failure(loaded.error());
    // A loaded population is another line of descent: its learning is charted afresh.
    learning.startOver(sim.generation(), LearningFigures::Restart::load);
    const Rules after = sim.rules();
    if (after == before)
        return std::string();
    const std::string rules = RulesLine::options(after);
    const std::string rates = RulesLine::rateOptions(after);
    const std::string named = rules + (rules.empty() || rates.empty() ? "" : " ") + rates;
    return "Population loaded from '" + path + "' under its own rules: "
        + (named.empty() ? std::string("the design's") : named) + ".";
}

void World::drawFrame()
{
    if (!window)
        return;
    if (gui) {
        const sf::Time now = uptime.getElapsedTime();
        gui->beginFrame(window->getSize(), now - lastPanelFrame);
        lastPanelFrame = now;
        applySettings(overlay.build(settingsState(), {sim, learning, field.font(), window->getSize(), now}));
    }
    drawTo(*window);
    capture.afterDraw(*window);
    window->display();
    if (frameStats)
        frameStats->frameDrawn();
}

void World::drawTo(sf::RenderTarget& target)
{
    overlay.forgetRemovedBug(sim);
    fitCamera();
    followWithCamera();
    FieldView::WindowState state{paused, hideNonElite, speed, std::nullopt, maxSpeed};
    // The whole field is drawn with the target's own view, as it always was; only a zoomed one
    // through the camera's. The toolbar, the text and the panels stand where they stand.
    if (fieldCamera.zoomed())
        state.fieldView = fieldCamera.view();
    field.draw(target, sim, state);
    if (state.fieldView) {
        const sf::View screen = target.getView();
        target.setView(*state.fieldView);
        overlay.drawRing(target, sim);
        target.setView(screen);
    } else {
        overlay.drawRing(target, sim);
    }
    toolbar.draw(target);

    const sf::Time now = uptime.getElapsedTime();
    const sf::Font* font = field.font();
    overlay.drawHint(target, font, now);
    if (gui)
        gui->render(target);
    if (dialogues.box())
        dialogues.draw(target, font);
    else
        // While the box is open the toolbar waits: its names would only be in the way.
        toolbar.drawNames(target, font, now);
}

SettingsState World::settingsState() const
{
    SettingsState state;
    state.rules = sim.rules();
    state.food = static_cast<int>(sim.foodCount());
    state.ladybugs = static_cast<int>(sim.ladybugCount());
    state.hazards = static_cast<int>(sim.hazardCount());
    state.respawn = sim.respawnsFood();
    state.speed = speed;
    state.maxSpeed = maxSpeed;
    state.tool = fieldTool;
    state.threads = sim.threads();
    state.historyNote = historyNote;
    return state;
}

void World::applySettings(const SettingsRequest& request)
{
    if (!request.any())
        return;
    if (request.food) {
        while (static_cast<int>(sim.foodCount()) < *request.food)
            sim.addFood();
        while (static_cast<int>(sim.foodCount()) > *request.food && sim.removeFood()) {
        }
    }
    if (request.ladybugs) {
        const int now = static_cast<int>(sim.ladybugCount());
        if (*request.ladybugs > now)
            sim.addBugs((*request.ladybugs - now + 1) / 2);
        while (static_cast<int>(sim.ladybugCount()) > *request.ladybugs && sim.removeBugs()) {
        }
        if (hideNonElite)
            colourElite();
    }
    if (request.hazards) {
        while (static_cast<int>(sim.hazardCount()) < *request.hazards)
            sim.addHazard();
        while (static_cast<int>(sim.hazardCount()) > *request.hazards && sim.removeHazard()) {
        }
    }
    if (request.respawn)
        sim.setRespawnFood(*request.respawn);
    if (request.speed)
        speed = *request.speed;
    if (request.maxSpeed)
        maxSpeed = *request.maxSpeed;
    if (request.tool)
        fieldTool = *request.tool;
    if (request.threads)
        sim.setThreads(*request.threads);
    if (request.rules)
        changeRules(*request.rules);
    overlay.forgetRemovedBug(sim);
    field.markStale();
    sim.assertInvariants();
}

sf::Vector2f World::fieldPoint(sf::Vector2i pixel) const
{
    // The whole field is the window, pixel for pixel, as it always was.
    if (!fieldCamera.zoomed())
        return sf::Vector2f(pixel);
    return window ? window->mapPixelToCoords(pixel, fieldCamera.view()) : fieldCamera.toField(sf::Vector2f(pixel));
}

void World::fitCamera()
{
    const sf::Vector2f size(fieldSize());
    if (fieldCamera.fieldSize() != size)
        fieldCamera.setField(size);
}

void World::followWithCamera()
{
    const std::optional<ActorId> followed = fieldCamera.following();
    if (!followed)
        return;
    if (const SmartBug* bug = sim.findBug(*followed))
        fieldCamera.centreOn(bug->position);
    else
        fieldCamera.stopFollowing();
}

void World::toggleFollowing()
{
    if (fieldCamera.following())
        fieldCamera.stopFollowing();
    else if (const std::optional<ActorId> inspected = overlay.inspected(); inspected && sim.findBug(*inspected))
        fieldCamera.follow(*inspected);
}

void World::showNotice(const std::string& text, bool failure)
{
    overlay.showNotice(text, failure, uptime.getElapsedTime());
}
