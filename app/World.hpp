#pragma once

#include "app/FileDialogues.hpp"
#include "app/ProgramConsole.hpp"
#include "app/ProgramStart.hpp"
#include "app/Settings.hpp"
#include "app/StepPlan.hpp"
#include "options/ProgramOptions.hpp"
#include "persistence/PopulationDialogue.hpp"
#include "platform/LoopClock.hpp"
#include "platform/PageOpener.hpp"
#include "platform/Result.hpp"
#include "simulation/Simulation.hpp"
#include "statistics/LearningHistory.hpp"
#include "ui/ActorPainter.hpp"
#include "ui/FadingHint.hpp"
#include "ui/FieldPicture.hpp"
#include "ui/LearningPanel.hpp"
#include "ui/NetworkPanel.hpp"
#include "ui/SettingsPanel.hpp"
#include "ui/SpriteBatch.hpp"
#include "ui/TextureRegistry.hpp"
#include "ui/Toolbar.hpp"
#include "ui/WindowNotice.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>

#include <iosfwd>
#include <cassert>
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
    /// The learning panel is shown (the G key).
    bool showLearning = false;
    /// The ladybug that the inspector shows; none while it is closed. Dropped when that
    /// ladybug is removed.
    std::optional<ActorId> inspectedBug;
    bool paused = false;
    /// Real time since the last world step.
    LoopClock& clock;
    /// Time multiplier of the world step: 1, 2, 4, 8 or 16.
    int speed = 1;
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
    /// What the field's actors look like: the pictures of food, ladybugs and hazards, which
    /// `setup` loads.
    ActorPainter actorPainter;
    /// The field's sprites on their way to the window; kept to reuse its memory frame after frame.
    SpriteBatch fieldBatch;
    /// A paused frame's field, status text and target lines as the window's own pixels, kept
    /// between paused frames of `pausedPictureLadybugs` or more: nothing of them moves while
    /// paused, so they are painted once per change, not at every frame. Marked stale by every
    /// event but the pointer's moves and the focus, and by every frame drawn without it; painted
    /// anew too whenever what it shows differs (`pausedFieldKey`), or the window's size or view.
    FieldPicture pausedField;
    /// Paused frames put `pausedField` on the window; off, they draw the field anew as running
    /// frames do (the same pixels: tests compare the two).
    bool keepPausedPicture = true;
    /// The fewest ladybugs for which paused frames keep `pausedField`. Putting a whole window's
    /// picture back costs about 10 ms a frame in the software renderer here, a target line about
    /// 55 µs: with fewer ladybugs, painting the field anew costs less.
    std::size_t pausedPictureLadybugs = 256;
    /// The status text's font; `hasFont` says whether one was loaded.
    sf::Font font;
    bool hasFont = false;

    /// What the last save or load from the box, a change of rules or a failure said, shown for a
    /// few seconds.
    WindowNotice notice;
    /// Real time since the world was made: the notices' clock.
    sf::Clock uptime;
    /// The save and load dialogues, on the console or in the window's box; the world stands still
    /// while the box is open.
    FileDialogues dialogues;
    /// The list of keys is shown (H or F1).
    bool showKeys = false;
    /// The settings panel is shown (R); while it is, the arrows, Enter, Backspace and typed
    /// digits are its own.
    bool showSettings = false;
    SettingsPanel settingsPanel;
    /// The line of the first start that points to the keys.
    FadingHint firstStartHint;
    /// The help pages being opened; one that finds no browser gets a notice.
    PageOpener helpPages;

    /// Opens the window, loads the pictures and the font, builds the toolbar, then `populate`
    /// with the crowd of the start and applies the rest of it (`applyStart`).
    void setup();

    /// The world's rules become `rules`, as the rate keys and the settings panel change them. A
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
    /// (`PausePacer`).
    void run();

    /// Advances the world by the real time since the last step times `speed` (`stepTurn`).
    void step();

    /// One turn's worth of world steps for `seconds` of real time: one `stepBy(seconds)` when
    /// seconds × `speed` is at most 0.1 s, else the fewest equal steps of at most 0.1 s each
    /// (`StepPlan`), as many as fit in `budget` real seconds. Saves the population every 50th
    /// generation and prints the console report of it.
    void stepTurn(float seconds, double budget = StepPlan::turnBudget);

    /// Advances the simulation by `seconds` × `speed` and takes note of its report
    /// (`noteReport`): the step without the clock. Returns what the step did, valid until the
    /// next step.
    const StepReport& stepBy(float seconds);

    /// What the last step did.
    const StepReport& lastReport() const { return sim.lastReport(); }

    /// Takes note of a step's report: a generation end joins the learning history and recolours
    /// the elite view; a checkpoint saves the population to "auto.txt" and prints the console
    /// report. Changes nothing of the simulation.
    void noteReport(const StepReport& stepReport);

    /// Draws and shows one frame; changes nothing in the world.
    void drawFrame();

    /// Draws one frame into `target` without showing it; changes nothing in the world.
    void drawTo(sf::RenderTarget& target);

    /// Draws the visible food, ladybugs and hazards from their state in ascending id order, the
    /// sprites of consecutive actors that show one picture in one call (`actorPainter` through
    /// `fieldBatch`).
    void drawField(sf::RenderTarget& target);

    /// The lines shown while paused: from each shown ladybug with energy towards its target.
    void drawTargetLines(sf::RenderTarget& target) const;

    /// Bytes that stand for what `pausedField` shows besides the target's size and view: the
    /// status text `text`, and of every actor what its drawing and its target line read.
    std::string pausedFieldKey(const sf::Text& text) const;

    /// Handles one window event by the event table; while the file-name box is open, keys and
    /// typed text go to the box and mouse buttons to nothing.
    void handleEvent(const sf::Event& event);

    /// Acts on a released key: speed, rates, Escape.
    void keyReleased(sf::Keyboard::Key key);

    /// A left click on the field at (x, y) that no button took: on a ladybug it opens the
    /// inspector on it, on the inspected one or on the empty field it closes the inspector, and
    /// on a shown panel it does nothing.
    void clickField(float x, float y);

    /// The ladybug drawn at a point of the field: the nearest one whose centre is within 20 px,
    /// ties to the one drawn on top; null when there is none.
    const SmartBug* bugAt(sf::Vector2f point) const;

    /// Where the learning panel and the inspector stand: the top and bottom corners on the
    /// right, left of the toolbar's right column.
    sf::FloatRect learningPanelArea() const;
    sf::FloatRect inspectorArea() const;
    /// Where the settings panel stands: the middle of the field's top half.
    sf::FloatRect settingsArea() const;

    /// The inspected ladybug's figures and its network on what it last sensed, worked out anew
    /// without touching the simulation; none while the inspector is closed.
    std::optional<InspectedLadybug> inspection() const;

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

    /// Closes the inspector when its ladybug is gone.
    void forgetRemovedBug();
    /// Before this session's first automatic save replaces an "auto.txt" that it did not write,
    /// moves that file to "auto-previous.txt" (replacing an older one there): the line that says
    /// so (empty when there was nothing to keep), or the failure that says why it could not.
    Result<std::string> keepPreviousAutoSave();

    std::istream& input;
    std::ostream& console;
    std::ostream& errors;
    /// How the command line asked the program to start; without options, as it always has.
    ProgramStart start;

    /// This session has made its first automatic save (or tried to).
    bool autoSavedThisSession = false;
    LearningPanel learningPanel;
    NetworkPanel inspector;
};
