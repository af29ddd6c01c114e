#pragma once

#include "actors/ActorRegistry.hpp"
#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/LadybugField.hpp"
#include "actors/SmartBug.hpp"
#include "actors/TextureRegistry.hpp"
#include "app/FieldIndex.hpp"
#include "app/GenerationTally.hpp"
#include "app/LearningHistory.hpp"
#include "app/Settings.hpp"
#include "app/StepPlan.hpp"
#include "app/StepReport.hpp"
#include "evolution/Chromosome.hpp"
#include "evolution/GeneticAlgorithm.hpp"
#include "persistence/PopulationDialogue.hpp"
#include "platform/PageOpener.hpp"
#include "ui/ButtonCallback.hpp"
#include "ui/FadingHint.hpp"
#include "ui/FileList.hpp"
#include "ui/FileNameBox.hpp"
#include "ui/NetworkPanel.hpp"
#include "ui/LearningPanel.hpp"
#include "ui/SpriteBatch.hpp"
#include "ui/Tooltips.hpp"
#include "ui/WindowNotice.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>

#include <bitset>
#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FrameStats;

/// The application: the window, the field's actors, the toolbar, the population and its
/// breeding, and the loop that runs them. Exactly one exists while the program runs.
class World : public LadybugField {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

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
    bool respawnFood = false;
    /// Real time since the last world step.
    sf::Clock clock;
    /// Time multiplier of the world step: 1, 2, 4, 8 or 16.
    int speed = 1;
    /// The one full-screen window; absent until `setup` opens it, and in runs without a screen.
    std::optional<sf::RenderWindow> window;
    TextureRegistry textures;
    /// Food items, ladybugs and hazards.
    ActorRegistry actors;
    /// The toolbar's image and toggle buttons.
    ActorRegistry buttons;
    std::vector<ActorId> foodIds;
    std::vector<ActorId> bugIds;
    std::vector<ActorId> hazardIds;
    /// Clicks are offered to the buttons in this order.
    std::vector<ActorId> buttonIds;
    GeneticAlgorithm ga;
    /// The ladybugs' chromosomes, in the order breeding leaves them; not owned.
    std::vector<Chromosome*> population;
    /// Generations completed.
    int generation = 0;
    /// Set at every 50th generation end for the console report.
    double averageFitness = 0.0;
    double bestFitness = 0.0;

    /// The field's size when there is no window (tests, runs without a screen).
    sf::Vector2u headlessSize{1920, 1080};
    /// A line that every population file saved starts with, which loading skips; empty in the
    /// program.
    std::string populationNote;
    /// The figures of every generation since the start or the last load, for the learning panel.
    LearningHistory learning;
    /// The step's spatial indexes of food, hazards and ladybugs.
    FieldIndex fieldIndex;
    /// The main loop's figures for measurements, while `run` runs with VIVARIUM_FRAME_STATS set.
    std::unique_ptr<FrameStats> frameStats;
    /// The field's sprites on their way to the window; kept to reuse its memory frame after frame.
    SpriteBatch fieldBatch;
    /// The status text's font; `hasFont` says whether one was loaded.
    sf::Font font;
    bool hasFont = false;

    /// Save and load ask in a box inside the window instead of on the console: for a program
    /// started without a terminal, whose console nobody sees.
    bool dialoguesInWindow = false;
    /// The open box of a save or load in the window; the world stands still while it is open.
    std::optional<FileNameBox> fileNameBox;
    /// What the open box asks for.
    PopulationDialogue::Kind fileNameBoxKind = PopulationDialogue::Kind::Save;
    /// What the last save or load from the box did, shown for a few seconds.
    WindowNotice notice;
    /// Real time since the world was made: the notices' clock.
    sf::Clock uptime;
    /// Keys pressed while the box was open: their releases are the box's, not the world's.
    std::bitset<sf::Keyboard::KeyCount> keysOfTheBox;
    /// The population files listed under the open box, to pick from.
    FileList fileList;
    /// The list of keys is shown (H or F1).
    bool showKeys = false;
    /// The toolbar buttons' names, shown under a resting pointer.
    Tooltips tooltips;
    /// The line of the first start that points to the keys.
    FadingHint firstStartHint;
    /// The help pages being opened; one that finds no browser gets a notice.
    PageOpener helpPages;

    /// Opens the window, loads the pictures and the font, builds the toolbar, then `populate`.
    void setup();

    /// The part of the set-up that needs no display: the breeding rates, `foodCount` food items
    /// (5) and `bugPairs` pairs of ladybugs (10). `bugTexture` may be null.
    void populate(const sf::Texture* bugTexture, int foodCount = settings::initialFoodCount,
                  int bugPairs = settings::initialBugPairs);

    /// The main loop: events, then a world step unless paused, then a frame while focused; while
    /// paused, a turn takes at least 1/60 s (`PausePacer`).
    void run();

    /// Advances the world by the real time since the last step times `speed` (`stepTurn`).
    void step();

    /// One turn's worth of world steps for `seconds` of real time: one `stepBy(seconds)` when
    /// seconds × `speed` is at most 0.1 s, else the fewest equal steps of at most 0.1 s each
    /// (`StepPlan`), as many as fit in `budget` real seconds. Prints the console report of every
    /// automatic save among them.
    void stepTurn(float seconds, double budget = StepPlan::turnBudget);

    /// Advances the world by `seconds` × `speed`: the step without the clock. Returns what the
    /// step did, valid until the next step.
    const StepReport& stepBy(float seconds);

    /// What the last step did.
    const StepReport& lastReport() const { return report; }

    /// Takes note of a step's report for what the window shows beside the field: a generation
    /// end joins the learning history. Changes nothing of the simulation.
    void noteReport(const StepReport& stepReport);

    /// Draws and shows one frame; changes nothing in the world.
    void drawFrame();

    /// Draws one frame into `target` without showing it; changes nothing in the world.
    void drawTo(sf::RenderTarget& target);

    /// Draws the visible food, ladybugs and hazards in ascending id order, as `actors.drawAll`
    /// does and to the same pixels, but the sprites of consecutive actors that show one picture
    /// in one call (`fieldBatch`).
    void drawField(sf::RenderTarget& target);

    /// The lines shown while paused: from each shown ladybug with energy towards its target.
    void drawTargetLines(sf::RenderTarget& target) const;

    /// Handles one window event by the event table; while the file-name box is open, keys and
    /// typed text go to the box and mouse buttons to nothing.
    void handleEvent(const sf::Event& event);

    /// Opens the file-name box of a save or load in the window. Once a name is confirmed there, the
    /// population is saved or loaded and a notice says what happened.
    void openFileNameBox(PopulationDialogue::Kind kind);

    /// Acts on a released key: speed, rates, Escape.
    void keyReleased(sf::Keyboard::Key key);

    /// Gives a mouse-button press or release to the first button in `buttonIds` order whose
    /// rectangle holds the point; false when none does.
    bool dispatchMouse(const sf::Event& event);

    /// A left click on the field at (x, y) that no button took: on a ladybug it opens the
    /// inspector on it, on the inspected one or on the empty field it closes the inspector, and
    /// on a shown panel it does nothing.
    void clickField(float x, float y);

    /// The ladybug drawn at a point of the field: the nearest one whose centre is within 20 px,
    /// ties to the one drawn on top; null when there is none.
    SmartBug* bugAt(sf::Vector2f point) const;

    /// Where the learning panel and the inspector stand: the top and bottom corners on the
    /// right, left of the toolbar's right column.
    sf::FloatRect learningPanelArea() const;
    sf::FloatRect inspectorArea() const;

    /// The inspected ladybug's figures and its network on what it last sensed, worked out anew
    /// without touching the simulation; none while the inspector is closed.
    std::optional<InspectedLadybug> inspection() const;

    /// The number of ladybugs at the front of `population` that are elite, whom the elite view
    /// shows opaque: those the last breeding kept unchanged (before any, simply the first).
    std::size_t eliteSize() const;

    /// The field's size in pixels: the window's, or `headlessSize` without one.
    sf::Vector2u fieldSize() const;

    /// A random point anywhere in the field, x drawn first: where hazards land.
    sf::Vector2f randomFieldPoint() const;

    /// The diagonal of the field in pixels: a ladybug's energy at the start of a generation.
    double fieldDiagonal() const;

    /// Puts a food item at a random point of the placement area, more than 100 px from the
    /// nearest hazard if any; after a bounded number of tries it keeps the last point drawn.
    void placeFood(Food& item);

    /// Places a food item anew (`placeFood`) and shows it uneaten.
    void respawn(Food& item);

    /// Puts a ladybug at a random point of the placement area more than 25 px from its nearest
    /// uneaten food, which becomes its target; with no such food, it is placed once, untargeted.
    void placeBug(SmartBug& bug);

    /// Creates, places, energises and registers 2 × pairs new ladybugs.
    void addBugs(int pairs);

    /// Creates and registers a hazard at a random point of the field.
    void addHazard();

    /// Shows the elite of the population opaque and the others faint.
    void colourElite();

    /// The uneaten food item nearest to the actor (float distances; ties go to the earlier item
    /// in `foodIds`), or null. A scan of all food; the step asks `fieldIndex`, which agrees.
    Food* nearestFood(const Actor& actor) const;

    /// The hazard nearest to the actor, ties to the earlier; null when there is none.
    Hazard* nearestHazard(const Actor& actor) const;

    /// Writes the population file; on failure says why on standard error and returns false,
    /// leaving any previous file whole.
    bool savePopulation(const std::string& path);

    /// `savePopulation` without printing: empty on success, else the one line that names the
    /// file and the reason.
    std::string trySavePopulation(const std::string& path);

    /// Reads a population file into the world; a file that cannot be opened or read is refused
    /// with one line on standard error, and nothing changes.
    bool loadPopulation(const std::string& path);

    /// `loadPopulation` without printing: empty on success, else the one line that names the
    /// file and the reason.
    std::string tryLoadPopulation(const std::string& path);

    /// The ladybug of a population entry.
    static SmartBug& bugOf(Chromosome* chromosome) { return static_cast<SmartBug&>(*chromosome); }

    /// The ladybug, food item or hazard registered under an id of `bugIds`, `foodIds` or
    /// `hazardIds`.
    SmartBug& bug(ActorId id) const { return actorOf<SmartBug>(id); }
    Food& food(ActorId id) const { return actorOf<Food>(id); }
    Hazard& hazard(ActorId id) const { return actorOf<Hazard>(id); }

    /// Calls visit(item) for each ladybug, food item or hazard, in the order of its id list.
    template <typename Visit>
    void forEachBug(Visit&& visit) const { forEachOf<SmartBug>(bugIds, visit); }
    template <typename Visit>
    void forEachFood(Visit&& visit) const { forEachOf<Food>(foodIds, visit); }
    template <typename Visit>
    void forEachHazard(Visit&& visit) const { forEachOf<Hazard>(hazardIds, visit); }

    /// The ladybugs that may be within a hazard's reach of `at`: those the step's index names
    /// near it, or all of them.
    void forEachLadybugNear(sf::Vector2f at, const std::function<void(SmartBug&)>& visit) override;

    /// What breaks the world's rules, or an empty string when it keeps them: `population` and
    /// `bugIds` name the same ladybugs, each once; every chromosome holds a network's 65 finite
    /// genes; the count is even and, once `populate` has run, never below the lower limit (or
    /// the fewer it was asked for); the id lists name actors of their kind.
    std::string invariantViolation() const;

    /// Stops a debug or sanitizer build when the world breaks its rules; nothing otherwise.
    void assertInvariants() const;

private:
    template <typename Item>
    Item& actorOf(ActorId id) const
    {
        Actor* actor = actors.find(id);
        assert(actor && dynamic_cast<Item*>(actor) && "an id of the wrong list");
        return static_cast<Item&>(*actor);
    }

    template <typename Item, typename Visit>
    void forEachOf(const std::vector<ActorId>& ids, Visit& visit) const
    {
        for (const ActorId id : ids)
            visit(actorOf<Item>(id));
    }

    void endGeneration();
    /// Presses and releases the toolbar button bound to `command`, so that its picture follows;
    /// runs the command alone when no button is bound to it (a world without a toolbar).
    void pressButtonOf(ButtonCallback command);
    void fileNameBoxEvent(const sf::Event& event);
    /// A press on a row of the file list puts that file's name into the box.
    void pickFromTheList(const sf::Event& press);
    void saveOrLoadFromTheBox(const std::string& name);
    /// Closes the inspector when its ladybug is gone.
    void forgetRemovedBug();

    LearningPanel learningPanel;
    NetworkPanel inspector;

    StepReport report;
    GenerationTally tally;
    /// The fewest ladybugs the world may hold: none until `populate` sets the lower limit.
    std::size_t fewestBugs = 0;
};

/// The running world, reached by the toolbar commands; null outside a run.
extern World* theWorld;
