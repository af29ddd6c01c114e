#pragma once

#include "actors/ActorRegistry.hpp"
#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/LadybugBrain.hpp"
#include "actors/LadybugField.hpp"
#include "actors/SmartBug.hpp"
#include "evolution/Chromosome.hpp"
#include "evolution/GeneticAlgorithm.hpp"
#include "platform/Random.hpp"
#include "platform/Result.hpp"
#include "simulation/FieldIndex.hpp"
#include "simulation/GenerationTally.hpp"
#include "simulation/Rules.hpp"
#include "simulation/Settings.hpp"
#include "simulation/StepReport.hpp"
#include "simulation/StepWorkers.hpp"

#include <SFML/System/Vector2.hpp>

#include <cassert>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

/// The field's food, ladybugs and hazards, the population and its breeding, and the step that
/// advances them: the whole simulation as a value, with its own random source and network. It
/// opens no window, writes no file in its step and prints nothing; two of them live side by side.
class Simulation : public LadybugField {
public:
    /// An empty field of `size` pixels under `rules`, its random source seeded with `seed`.
    explicit Simulation(std::uint32_t seed = 1, sf::Vector2u size = {1920, 1080}, Rules rules = {});
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    /// Every draw of the simulation: genes, breeding, placement, hazards.
    Random random;
    /// The network and input vector that all its ladybugs share, and how they sense.
    LadybugBrain shared;
    /// The field's size in pixels: the window's, or any size without one.
    sf::Vector2u size;
    /// Eaten food comes back at once elsewhere.
    bool respawnFood = false;
    /// Food items, ladybugs and hazards.
    ActorRegistry actors;
    std::vector<ActorId> foodIds;
    std::vector<ActorId> bugIds;
    std::vector<ActorId> hazardIds;
    GeneticAlgorithm ga;
    /// The ladybugs' chromosomes, in the order breeding leaves them; not owned.
    std::vector<Chromosome*> population;
    /// Generations completed.
    int generation = 0;
    /// The step's spatial indexes of food, hazards and ladybugs.
    FieldIndex fieldIndex;

    /// The rules in force: the breeding rates, the receptor coding and the hazard rules.
    Rules rules() const;

    /// Puts the rules in force (rates, coding and hazard rules); changes nothing else. The one
    /// way they change: the keys, the settings panel and a loaded file all come through here.
    void applyRules(const Rules& rules);

    /// The set-up that follows an empty field: `foodCount` food items (5) and `bugPairs` pairs of
    /// ladybugs (10), which also sets the lower limit of ladybugs.
    void populate(int foodCount = settings::initialFoodCount, int bugPairs = settings::initialBugPairs);

    /// Advances the simulation by `seconds`: every actor updates, eaten food goes or comes back,
    /// every ladybug with energy gets its target and nearest hazard, and a generation ends when
    /// none has a target. Returns what the step did, valid until the next step.
    const StepReport& step(float seconds);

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
    std::size_t minThreadedBugs = 1024;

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

    /// Creates, places and registers a food item.
    void addFood();
    /// Removes the newest food item, never below the lower limit; the ladybugs that aimed at it
    /// (or at nothing) aim at their nearest food. False when at the limit.
    bool removeFood();

    /// Creates, places, energises and registers 2 × pairs new ladybugs.
    void addBugs(int pairs);
    /// Removes the last two ladybugs of the population, never below the lower limit. False
    /// when at the limit.
    bool removeBugs();

    /// Creates and registers a hazard at a random point of the field.
    void addHazard();
    /// Removes the newest hazard; the ladybugs near it turn to the nearest other. False when
    /// there is none.
    bool removeHazard();

    /// The uneaten food item nearest to the actor (float distances; ties go to the earlier item
    /// in `foodIds`), or null. A scan of all food; the step asks `fieldIndex`, which agrees.
    Food* nearestFood(const Actor& actor) const;

    /// The hazard nearest to the actor, ties to the earlier; null when there is none.
    Hazard* nearestHazard(const Actor& actor) const;

    /// The number of ladybugs at the front of `population` that are elite: those the last
    /// breeding kept unchanged (before any, simply the first).
    std::size_t eliteSize() const;

    /// Writes the population file of the current population, with `note` as its first line;
    /// without one, the rules line of rules other than the program's (`RulesLine`). Fails when there are no ladybugs or the file cannot be written whole; a previous file
    /// stays whole.
    Result<> savePopulation(const std::string& path, const std::string& note = {}) const;

    /// Reads a population file into the simulation; a file that cannot be opened, read or
    /// understood is refused with the line that names it and why, and nothing changes. The
    /// receptor coding and hazard rules become the file's (`RulesLine`); the rates stay.
    Result<> loadPopulation(const std::string& path);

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

    /// What breaks the simulation's rules, or an empty string when it keeps them: `population`
    /// and `bugIds` name the same ladybugs, each once; every chromosome holds a network's 65
    /// finite genes; the count is even and, once `populate` has run, never below the lower limit
    /// (or the fewer it was asked for); the id lists name actors of their kind.
    std::string invariantViolation() const;

    /// Stops a debug or sanitizer build when the simulation breaks its rules; nothing otherwise.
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
    /// Every actor's update in ascending id order, the ladybugs between two other actors on the
    /// workers.
    void updateActors(float seconds);
    /// Updates the ladybugs of `batch` (in id order, nothing else between them) and empties it.
    void updateBatch(float seconds);
    /// Gives every ladybug with energy its nearest food and hazard and keeps it in the field;
    /// true when one of them has a target.
    bool retarget();
    /// Retargets one ladybug, as `retarget` does; true when it has energy and a target.
    bool retargetBug(SmartBug& bug) const;

    StepReport report;
    /// The step's threads besides the caller's; none for one thread.
    std::unique_ptr<StepWorkers> workers;
    /// The ladybugs of the update gathered between two other actors; kept for its storage.
    std::vector<SmartBug*> batch;
    GenerationTally tally;
    /// The fewest ladybugs the simulation may hold: none until `populate` sets the lower limit.
    std::size_t fewestBugs = 0;
};
