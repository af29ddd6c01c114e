#pragma once

#include "app/CrowdPacer.hpp"
#include "app/FastForward.hpp"
#include "app/FieldMouse.hpp"
#include "app/FileDialogues.hpp"
#include "app/ProgramConsole.hpp"
#include "app/ProgramStart.hpp"
#include "app/WindowCapture.hpp"
#include "app/Settings.hpp"
#include "app/StepPlan.hpp"
#include "options/ProgramOptions.hpp"
#include "persistence/AutoSaveHistory.hpp"
#include "persistence/BackgroundWriter.hpp"
#include "persistence/PopulationDialogue.hpp"
#include "platform/LoopClock.hpp"
#include "platform/PageOpener.hpp"
#include "platform/Result.hpp"
#include "simulation/Simulation.hpp"
#include "statistics/LearningHistory.hpp"
#include "ui/FieldCamera.hpp"
#include "ui/FieldView.hpp"
#include "ui/ImGuiLayer.hpp"
#include "ui/Panels.hpp"
#include "ui/TextureRegistry.hpp"
#include "ui/Toolbar.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>

#include <iosfwd>
#include <cassert>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FrameStats;

/// The program: a simulation and the window that shows it, the toolbar and its commands, the
/// keys, the panels and the dialogues, and the loop that runs them.
class World {
public:
    /// A program started as `start` asks, without its window until `setup`: its random source
    /// seeded (by the clock's seconds without a seed), its dialogues on `console`, its main loop
    /// timed by `clock`. The streams and the clock outlive it.
    World(const ProgramStart& start, const ProgramConsole& console, LoopClock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The program as `main` runs it: made from `start`, then its window opened and the world
    /// set up as `start` asks (`setup`).
    static std::unique_ptr<World> open(const ProgramStart& start, const ProgramConsole& console, LoopClock& clock);

    /// The executable's folder, "/"-separated with a trailing "/": prefix of every image path
    /// and of the population files.
    std::string appDir;
    /// Set as the last act of `setup`; `run` does nothing without it.
    bool ready = false;
    /// The main loop turns while set; cleared by Escape and the exit button.
    bool running = false;
    /// Frames are drawn only while the window has the keyboard focus.
    bool hasFocus = true;
    bool hideNonElite = false;
    bool paused = false;
    /// Real time since the last world step.
    LoopClock& clock;
    /// Time multiplier of the world step: 1, 2, 4, 8 or 16.
    int speed = 1;
    /// The speed `max` (M, the settings window, `--speed max`): the world runs steps of
    /// `settings::fixedStep` as fast as the machine allows, and the window draws a few frames a
    /// second (`FastForward`). `speed` is kept for when it ends.
    bool maxSpeed = false;
    /// What a left click on the field does without a modifier key: `FieldTool::Inspect` until
    /// the settings window chooses another.
    FieldTool fieldTool = FieldTool::Inspect;
    /// The one full-screen window; absent until `setup` opens it, and in runs without a screen.
    std::optional<sf::RenderWindow> window;
    TextureRegistry textures;
    /// The simulation the window shows: the field's actors, the population and its breeding.
    Simulation sim;
    /// The toolbar's image and toggle buttons, in the order clicks are offered to them and they
    /// are drawn, each bound to its command below by `setup`; the toggles show `paused`, the
    /// simulation's respawning and `hideNonElite`.
    Toolbar toolbar;

    /// The figures of every generation since the start or the last load, for the learning panel.
    LearningHistory learning;
    /// The main loop's figures for measurements, while `run` runs with VIVARIUM_FRAME_STATS set.
    std::unique_ptr<FrameStats> frameStats;
    /// Real time since the world was made: the notices' clock.
    sf::Clock uptime;
    /// The save and load dialogues, on the console or in the window's box; the world stands still
    /// while the box is open.
    FileDialogues dialogues;
    /// The help pages being opened; one that finds no browser gets a notice.
    PageOpener helpPages;

    /// What the field looks like: the actors' pictures, the status text's font (which the panels
    /// and boxes write in too) and the paused field's picture.
    FieldView& fieldView() { return field; }
    const FieldView& fieldView() const { return field; }
    /// The panels over the field: which are shown, the inspected ladybug, the hint and the notice.
    Panels& panels() { return overlay; }
    const Panels& panels() const { return overlay; }
    /// The part of the field the window shows: the wheel zooms it, a drag with the right button
    /// pans it, Home shows the whole field, F follows the inspected ladybug.
    FieldCamera& camera() { return fieldCamera; }
    const FieldCamera& camera() const { return fieldCamera; }
    /// Centres the camera on the ladybug it follows, or stops following one that is gone; each
    /// frame does it first.
    void followWithCamera();
    /// Whether the last turn's world steps were cut short by their budget: the world lags
    /// behind its speed.
    bool lagging() const { return behind; }

    /// Opens the window, loads the pictures and the font, builds the toolbar, then `populate`
    /// with the crowd of the start and applies the rest of it (`applyStart`).
    void setup();

    /// The world's rules become `rules`, as the rate keys and the settings window change them. A
    /// change of receptor coding says in a notice that the genes mean other things now, and
    /// starts a new learning history.
    void changeRules(const Rules& rules);

    /// Loads a population file as the load button does, its rules too; returns the notice, which
    /// says so when the rules changed, or the failure.
    Result<std::string> loadWithRules(const std::string& path);

    /// The part of the set-up that needs no display: `foodCount` food items (5) and `bugPairs`
    /// pairs of ladybugs (10) in the simulation.
    void populate(int foodCount = settings::initialFoodCount, int bugPairs = settings::initialBugPairs);

    /// The main loop: events, then a world step unless paused, then a frame while focused; while
    /// paused, a turn takes at least 1/60 s and draws only after an event or every half second
    /// (`PausePacer`); at the speed `max` or after N, a turn runs fixed steps for its budget and
    /// draws a few frames a second (`FastForward`).
    void run();

    /// Advances the world by the real time since the last step times `speed` (`stepTurn`).
    void step();

    /// One turn's worth of world steps for `seconds` of real time: one `stepBy(seconds)` when
    /// seconds × `speed` is at most 0.1 s, else the fewest equal steps of at most 0.1 s each
    /// (`StepPlan`), as many as fit in `budget` real seconds (`lagging` says whether all did).
    /// Saves the population every 50th generation (`noteReport`).
    void stepTurn(float seconds, double budget = StepPlan::turnBudget);

    /// Runs world steps of `settings::fixedStep` world seconds each, whatever the speed, for
    /// `budget` real seconds (the first step always), taking note of each report: a turn at the
    /// speed `max`. With `toGenerationEnd`, stops after the step that ends a generation; returns
    /// whether one ended.
    bool stepFixed(double budget, bool toGenerationEnd = false);

    /// Whether the paused world is being run to the end of its generation (N); the main loop runs
    /// it a turn's budget at a time (`finishGeneration`).
    bool finishingGeneration() const { return toGenerationEnd; }
    /// One turn of running the paused world to its generation's end, `budget` real seconds of
    /// steps at most; the world stays paused. Done when the generation ends or the world resumes.
    void finishGeneration(double budget = FastForward::turnBudget);

    /// Advances the simulation by `seconds` × `speed` and takes note of its report
    /// (`noteReport`): the step without the clock. Returns what the step did, valid until the
    /// next step.
    const StepReport& stepBy(float seconds);

    /// What the last step did.
    const StepReport& lastReport() const { return sim.lastReport(); }

    /// Takes note of a step's report: a generation end joins the learning history and recolours
    /// the elite view; a checkpoint saves the population to "auto.txt" on the writer's thread,
    /// whose console report and notice come in a later turn of the main loop (`finishSaves`).
    /// Changes nothing of the simulation.
    void noteReport(const StepReport& stepReport);

    /// Waits until the automatic saves under way are written, and gives their reports. The main
    /// loop gives those done in each turn; the user's saves and loads, and the end, wait.
    void finishSaves();

    /// Builds the panels' frame (the settings window) and puts in force what the user changed
    /// there, then draws and shows one frame.
    void drawFrame();

    /// Puts in force what the user asked for in the settings window.
    void applySettings(const SettingsRequest& request);
    /// What the settings window shows now.
    SettingsState settingsState() const;

    /// Draws one frame into `target` without showing it; changes nothing in the world.
    void drawTo(sf::RenderTarget& target);

    /// Handles one window event by the event table; while the file-name box is open, keys and
    /// typed text go to the box and mouse buttons and the wheel to nothing. Every event but the
    /// pointer's moves (unless they pan) and the focus marks the paused field's picture stale.
    void handleEvent(const sf::Event& event);

    /// Acts on a released key: speed, rates, panels, Escape (the innermost panel shown closes
    /// first; with none, the run ends); while paused, '.' runs one step and N the rest of the
    /// generation.
    void keyReleased(sf::Keyboard::Key key);

    /// The field's size in pixels: the window's, or the simulation's without one.
    sf::Vector2u fieldSize() const;

    /// Marks the elite of the population to be shown opaque and the others faint.
    void colourElite();

    /// Writes the population file; on failure says why on standard error and returns false,
    /// leaving any previous file whole.
    bool savePopulation(const std::string& path);

    /// Reads a population file into the simulation and starts a new learning history; a file
    /// that cannot be opened or read is refused with one line on standard error, and nothing
    /// changes.
    bool loadPopulation(const std::string& path);

    /// The toolbar's commands, each bound to its button by `setup`.
    /// Ends the main loop after the current turn.
    void onExit();
    /// Opens the help page in the default browser, without waiting for it.
    void onHelp();
    /// Says on the error stream and in a notice in the window that no browser opened the help
    /// page, and where the page is.
    void noteHelpUnopened();
    /// Asks for a file name on the console (in the window's box without one) and saves the
    /// population to it.
    void onSave();
    /// Asks for a file name on the console (in the window's box without one) and loads the
    /// population from it.
    void onLoad();
    /// Pauses or resumes the world; on resuming, time is measured from now.
    void onPlayPause();
    /// Removes the newest food item, down to 5.
    void onLessFood();
    /// Adds a food item.
    void onMoreFood();
    /// Turns placing eaten food anew on or off.
    void onRespawnFood();
    /// Removes two ladybugs, down to 20.
    void onLessBugs();
    /// Adds two ladybugs.
    void onMoreBugs();
    /// Turns showing the elite opaque and the rest faint on or off.
    void onEliteOnly();
    /// Removes the newest hazard.
    void onLessHazards();
    /// Adds a hazard at a random point of the field.
    void onMoreHazards();

private:
    /// After the population: the threads, rules, respawning, hazards, speed and population file
    /// of the start, and the first start's hint.
    void applyStart();

    /// Saves the population as it is now to "auto.txt" and keeps it in the history of the
    /// sessions' saves, on the writer's thread; then `reportCheckpointSave`.
    void saveAtCheckpoint(const StepReport& stepReport);
    /// Prints the console report of an automatic save at `checkpoint` that gave `saved` (with the
    /// history's `keptLine`), and says in a notice what went wrong (`failed`) or was kept.
    void reportCheckpointSave(const StepReport::Checkpoint& checkpoint, const Result<>& saved,
        const std::string& keptLine, bool failed);
    /// Writes the population file at `path` once the automatic saves under way are done.
    Result<> writePopulation(const std::string& path);
    /// A new file for a picture or video of `what` ("vivarium", "learning") in the pictures'
    /// folder, named by the time now.
    std::string pictureFile(const std::string& what, const std::string& ending) const;
    /// Starts a video of the window into the pictures' folder, or ends the one being recorded.
    void toggleVideo();
    /// Saves the learning panel's chart as a drawing (SVG) and as the picture it shows (PNG).
    void saveLearningChart();
    /// Shows `text` in the window's notice from now on; a failure gets a warning look.
    void showNotice(const std::string& text, bool failure);
    /// The field point drawn at the window's pixel `pixel`, through the camera's view.
    sf::Vector2f fieldPoint(sf::Vector2i pixel) const;
    /// Gives the camera the field's size when it changed (a resized window, a test's field).
    void fitCamera();
    /// A left press on the field at the window's `pixel`, not taken by a button or a panel: what
    /// the tool (`FieldMouse::toolFor`) does there.
    void pressField(sf::Vector2i pixel);
    /// Whether the world runs flat out this turn: at the speed `max` or to a paused generation's end.
    bool fastForwarding() const;
    /// F: follows the inspected ladybug, or stops following.
    void toggleFollowing();

    std::istream& input;
    std::ostream& console;
    std::ostream& errors;
    /// How the command line asked the program to start; without options, as it always has.
    ProgramStart start;

    /// When this session started: its automatic saves' file in the history is named by it.
    std::time_t sessionStart;
    /// The sessions' automatic saves, from this session's first on; used on the writer's thread.
    std::optional<AutoSaveHistory> autoSaves;
    /// Writes the automatic saves; after `autoSaves`, so that it has finished before they go.
    BackgroundWriter autoSaving;
    /// Pictures and videos of the window.
    WindowCapture capture;
    /// What the field, its status text and the target lines look like.
    FieldView field;
    /// The panels, the hint and the notice over the field.
    Panels overlay;
    /// The panels drawn through Dear ImGui; made when the window opens.
    std::optional<ImGuiLayer> gui;
    /// When the panels' last frame began.
    sf::Time lastPanelFrame;
    /// What the settings window says of the learning history since the last change of coding.
    std::string historyNote;
    /// The part of the field shown; the whole field until the wheel zooms.
    FieldCamera fieldCamera;
    /// Where a drag with the right button last was: set by a press on the field, not on a button,
    /// and cleared by the release.
    std::optional<sf::Vector2i> dragFrom;
    /// Set by `stepTurn`: its steps were cut short.
    bool behind = false;
    /// Skips frames while a crowd's world lags.
    CrowdPacer crowdPacer;
    /// The frames of a world that runs flat out.
    FastForward fastPacer;
    /// The left button's tools on the field and the modifier keys held.
    FieldMouse fieldMouse;
    /// N was pressed while paused: the main loop runs the world to its generation's end.
    bool toGenerationEnd = false;
};
