#pragma once

#include "actors/ActorRegistry.hpp"
#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/LadybugBrain.hpp"
#include "actors/LadybugField.hpp"
#include "actors/SmartBug.hpp"
#include "brain/NeuralNet.hpp"
#include "evolution/Chromosome.hpp"
#include "persistence/PopulationFile.hpp"
#include "persistence/PopulationCopy.hpp"
#include "evolution/GeneticAlgorithm.hpp"
#include "platform/Random.hpp"
#include "platform/Result.hpp"
#include "simulation/FieldIndex.hpp"
#include "simulation/GenerationTally.hpp"
#include "simulation/PopulationView.hpp"
#include "simulation/Rules.hpp"
#include "simulation/Settings.hpp"
#include "simulation/StepReport.hpp"
#include "simulation/StepWorkers.hpp"
#include "simulation/TargetMemory.hpp"

#include <SFML/System/Vector2.hpp>

#include <cassert>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The field's food, ladybugs and hazards, the population and its breeding, and the step that
/// advances them: the whole simulation as a value, with its own random source and network. It
/// keeps its state to itself and changes it only through its commands; it opens no window, reads
/// and writes no file by name and prints nothing; two of them live side by side.
class Simulation : public LadybugField {
public:
    /// An empty field of `size` pixels under `rules`, its random source seeded with `seed`.
    explicit Simulation(std::uint32_t seed = 1, sf::Vector2u size = {1920, 1080}, Rules rules = {});
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    /// Restarts the random source with `seed`: for a program that learns its seed after the
    /// simulation exists. The same seed and commands give the same run.
    void seed(std::uint32_t seed);
    /// A copy of the random source as it stands: its draws are the simulation's next ones, and
    /// drawing from it changes nothing of the simulation.
    Random randomSource() const { return random; }

    /// The field's size in pixels: the window's, or any size without one.
    sf::Vector2u fieldSize() const { return size; }
    /// Gives the field a new size in pixels; nothing moves now: ladybugs outside it stop at its
    /// edge at the next step.
    void setFieldSize(sf::Vector2u pixels);

    /// Whether eaten food comes back at once elsewhere, or stays hidden until the generation ends.
    bool respawnsFood() const { return respawnFood; }
    void setRespawnFood(bool on) { respawnFood = on; }

    /// The rules in force: the breeding rates, the receptor coding and the hazard rules.
    Rules rules() const;
    /// Puts the rules in force (rates, coding and hazard rules); changes nothing else. The one
    /// way they change: the keys, the settings window and a loaded file all come through here.
    void applyRules(const Rules& rules);

    /// Has every ladybug steer by `policy` instead of its network, or by its network again with
    /// none. Not owned: the caller keeps it while it is set. A tool's experiment: no rule of the
    /// program, so no population file says it.
    void setSteering(const SteeringPolicy* policy) { shared.steering = policy; }

    /// Generations completed.
    int generation() const { return generations; }

    /// The number of food items (eaten ones among them), ladybugs and hazards.
    std::size_t foodCount() const { return food.size(); }
    std::size_t ladybugCount() const { return bugs.size(); }
    std::size_t hazardCount() const { return hazards.size(); }

    /// The ladybugs in the order breeding leaves them: the elite first once a generation has ended.
    PopulationView population() const { return PopulationView(breedingOrder); }
    /// The number of ladybugs at the front of `population()` that are elite: those the last
    /// breeding kept unchanged (before any, simply the first).
    std::size_t eliteSize() const;

    /// The network that all the ladybugs share, whose shape the inspector traces.
    const NeuralNet& network() const { return shared.brain; }

    /// Every actor of the field under its id, in ascending id order, as the window draws them.
    const ActorRegistry& actors() const { return registry; }
    /// The actor registered under `id`, or null (never registered, or removed).
    const Actor* find(ActorId id) const { return registry.find(id); }
    /// The ladybug registered under `id`, or null when no ladybug is.
    const SmartBug* findBug(ActorId id) const { return dynamic_cast<const SmartBug*>(registry.find(id)); }
    /// The ladybug registered under `id`, which must be a ladybug's.
    const SmartBug& bug(ActorId id) const
    {
        const SmartBug* found = findBug(id);
        assert(found && "an id of no ladybug");
        return *found;
    }

    /// Calls visit(item) for each ladybug, food item or hazard, in ascending id order.
    template <typename Visit>
    void forEachBug(Visit&& visit) const { forEachOf<const SmartBug>(bugs, visit); }
    template <typename Visit>
    void forEachFood(Visit&& visit) const { forEachOf<const Food>(food, visit); }
    template <typename Visit>
    void forEachHazard(Visit&& visit) const { forEachOf<const Hazard>(hazards, visit); }

    /// The set-up that follows an empty field: `foodCount` food items (5) and `bugPairs` pairs of
    /// ladybugs (10), which also sets the lower limit of ladybugs.
    void populate(int foodCount = settings::initialFoodCount, int bugPairs = settings::initialBugPairs);

    /// Creates, places and registers a food item.
    void addFood();
    /// Registers an uneaten food item at `at`, px, where it stays until the generation ends or it
    /// is eaten and comes back; returns it, valid until it is removed.
    Food& addFoodAt(sf::Vector2f at);
    /// Removes the newest food item, never below the lower limit; the ladybugs that aimed at it
    /// (or at nothing) aim at their nearest food. False when at the limit.
    bool removeFood();

    /// Creates, places, energises and registers 2 × pairs new ladybugs at the end of the population.
    void addBugs(int pairs);
    /// Registers one new ladybug with random genes at `at`, px, with `energy`, untargeted, at the
    /// end of the population; returns it, valid until it is removed. A population of an odd count
    /// breaks the simulation's rules until another is added.
    SmartBug& addBugAt(sf::Vector2f at, double energy);
    /// Removes the last two ladybugs of the population, never below the lower limit. False
    /// when at the limit.
    bool removeBugs();

    /// Creates and registers a hazard at a random point of the field.
    void addHazard();
    /// Registers a hazard at `at`, px, draining `drainRate` energy per second; returns it, valid
    /// until it is removed.
    Hazard& addHazardAt(sf::Vector2f at, double drainRate = settings::hazardDrainRate);
    /// Removes the newest hazard; the ladybugs near it turn to the nearest other. False when
    /// there is none.
    bool removeHazard();

    /// The id of the drawn food item or hazard nearest to `at` and at most `radius` px from it
    /// (float distances, ties to the later drawn, on top), or none: what a click at `at` points
    /// at. Eaten food, hidden until it comes back, is not drawn and not found.
    std::optional<ActorId> itemNear(sf::Vector2f at, float radius) const;
    /// Moves the food item or hazard `id` to `to`, px; the ladybugs find their nearest food and
    /// hazard anew at the next step, as after any change of the items. False for another id.
    bool moveItem(ActorId id, sf::Vector2f to);
    /// Removes the food item or hazard `id`; the ladybugs that aimed at it aim at their nearest
    /// other, as after `removeFood` and `removeHazard`. A food item is kept at the lower limit of
    /// food, as by `removeFood`. False when nothing was removed.
    bool removeItem(ActorId id);

    /// Registers an actor of another kind than food, ladybug or hazard: it updates in its turn of
    /// every step, by id, and is drawn by the window if it can be. Returns its id.
    ActorId addActor(std::unique_ptr<Actor> actor);

    /// Marks the ladybugs outside the elite (`eliteSize`) to be shown faint and the elite opaque
    /// with `eliteOnly`, every ladybug opaque without: the window's elite view.
    void markElite(bool eliteOnly);

    /// Advances the simulation by `seconds`: every actor updates, eaten food goes or comes back,
    /// every ladybug with energy gets its target and nearest hazard, and a generation ends when
    /// none has a target. Returns what the step did, valid until the next step.
    const StepReport& step(float seconds);

    /// Has the next step end the generation after its updates, as it does when no ladybug has
    /// food to aim at (with no ladybugs, it ends none).
    void endGenerationAtNextStep() { generationEndAsked = true; }

    /// What the last step did.
    const StepReport& lastReport() const { return report; }

    /// Runs the step's ladybug updates and targeting on `count` threads (at least 1; the caller's
    /// among them) where the field is crowded enough to gain. Every count gives the same results,
    /// to the bit.
    void setThreads(int count);
    /// The threads the step may use: 1 until `setThreads`.
    int threads() const { return workers ? workers->threads() : 1; }

    /// The fewest ladybugs between two hazards (in id order) that update on several threads, and
    /// the fewest that the targeting pass spreads over them: below, handing work out costs more
    /// than it saves (the `ThreadedStep` benchmark). Tests lower it to run small worlds threaded.
    void setMinThreadedBugs(std::size_t count) { minThreadedBugs = count; }

    /// When the step builds its spatial indexes (`FieldIndex::Use`): by how crowded the field is,
    /// unless a test or a benchmark asks for always or never.
    void setIndexUse(FieldIndex::Use use) { fieldIndex.use = use; }

    /// Whether the targeting pass keeps a ladybug's nearest food and hazard without asking the
    /// index again where its move and the changes of the items cannot have changed them
    /// (`TargetMemory`): on unless a test or a benchmark compares it with asking every time. The
    /// targets are the same either way.
    void setRememberTargets(bool on);
    /// How many answers of the last targeting pass (a food item and a hazard per ladybug) came
    /// from memory: for tests and benchmarks.
    std::size_t targetsRemembered() const { return rememberTargets ? targetMemory.remembered() : 0; }

    /// A random point anywhere in the field, x drawn first: where hazards land.
    sf::Vector2f randomFieldPoint();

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

    /// The uneaten food item nearest to `at` (float distances; ties go to the earlier item in id
    /// order), or null. A scan of all food; the step asks its index, which agrees.
    const Food* nearestFood(sf::Vector2f at) const { return nearestUneaten(at); }

    /// The hazard nearest to `at`, ties to the earlier; null when there is none.
    const Hazard* nearestHazard(sf::Vector2f at) const { return nearestOfHazards(at); }

    /// Writes the population file of the current population to `out`, with `note` as its first
    /// line; without one, the rules line of rules other than the program's (`RulesLine`). Fails,
    /// writing nothing, when there are no ladybugs.
    Result<> writePopulation(std::ostream& out, const std::string& note = {}) const;

    /// What `writePopulation` would write now, the genes copied, to be written later or on
    /// another thread; fails as it does.
    Result<PopulationCopy> populationCopy(const std::string& note = {}) const;

    /// Applies what a population file holds: its `contents` and its `firstLine`, which may be a
    /// rules line. Refused with the reason, changing nothing, when the rules line does not read,
    /// the file holds no population or its generation cannot go on; else the receptor coding and
    /// hazard rules become the file's (the rates stay), the generation and genes the file's.
    Result<> applyPopulation(const PopulationContents& contents, const std::string& firstLine);

    /// The ladybugs that may be within a hazard's reach of `at`: those the step's index names
    /// near it, or all of them.
    void forEachLadybugNear(sf::Vector2f at, const std::function<void(SmartBug&)>& visit) override;

    /// What breaks the simulation's rules, or an empty string when it keeps them
    /// (`InvariantCheck`); once `populate` has run, the count is never below the lower limit (or
    /// the fewer it was asked for).
    std::string invariantViolation() const;

    /// Stops a debug or sanitizer build when the simulation breaks its rules; nothing otherwise.
    void assertInvariants() const;

private:
    template <typename Item, typename List, typename Visit>
    static void forEachOf(const List& items, Visit& visit)
    {
        for (Item* item : items)
            visit(*item);
    }

    /// The first line of a population file: `note`, or without one the rules line of rules
    /// other than the program's.
    std::string fileNote(const std::string& note) const;
    Food* nearestUneaten(sf::Vector2f at) const;
    Hazard* nearestOfHazards(sf::Vector2f at) const;
    /// Unregisters `item` of the food; the ladybugs that aimed at it (or at nothing) aim at their
    /// nearest food.
    void dropFood(const Food* item);
    /// Unregisters `hazard`; the ladybugs near it turn to the nearest other.
    void dropHazard(const Hazard* hazard);
    /// Registers a ladybug made elsewhere at the end of the population and the ladybug list.
    SmartBug& enlist(std::unique_ptr<SmartBug> bug);

    void endGeneration();
    /// Places hazards, food and ladybugs anew, with fitness 1 and full energy: a new placement.
    void placeAnew();
    /// Every actor's update in ascending id order, the ladybugs between two other actors on the
    /// workers when there are.
    void updateActors(float seconds);
    /// Updates the ladybugs of `batch` (in id order, nothing else between them) under the
    /// program's hazard rules or not (`SmartBug::advance`), and empties it.
    void updateBatch(float seconds, bool programRules);
    /// Gives every ladybug with energy its nearest food and hazard and keeps it in the field;
    /// true when one of them has a target.
    bool retarget();
    /// Retargets one ladybug, place `place` in `bugs`, as `retarget` does; true when it has energy
    /// and a target.
    bool retargetBug(std::size_t place, SmartBug& bug);

    /// Every draw of the simulation: genes, breeding, placement, hazards.
    Random random;
    /// The network that all its ladybugs share, and how they sense.
    LadybugBrain shared;
    sf::Vector2u size;
    bool respawnFood = false;
    /// Owns the food items, ladybugs and hazards.
    ActorRegistry registry;
    /// The food items, ladybugs and hazards of `registry`, each kind in ascending id order.
    std::vector<Food*> food;
    std::vector<SmartBug*> bugs;
    std::vector<Hazard*> hazards;
    GeneticAlgorithm ga;
    /// How breeding searches; the algorithm keeps its own copy of the rules it reads.
    SearchRules search;
    /// Placements of the generation under way that have ended, when it has more than one.
    int placementsDone = 0;
    /// The ladybugs' chromosomes, in the order breeding leaves them; not owned.
    std::vector<Chromosome*> breedingOrder;
    int generations = 0;
    /// The step's spatial indexes of food, hazards and ladybugs.
    FieldIndex fieldIndex;
    /// The ladybugs' last targets and how far their moves may go before they are asked for again.
    TargetMemory targetMemory;
    bool rememberTargets = true;
    std::size_t minThreadedBugs = 1024;
    /// `endGenerationAtNextStep` was called since the last step.
    bool generationEndAsked = false;

    StepReport report;
    /// The step's threads besides the caller's; none for one thread.
    std::unique_ptr<StepWorkers> workers;
    /// The ladybugs of the update gathered between two other actors; kept for its storage.
    std::vector<SmartBug*> batch;
    GenerationTally tally;
    /// The fewest ladybugs the simulation may hold: none until `populate` sets the lower limit.
    std::size_t fewestBugs = 0;
};
