#include "simulation/Simulation.hpp"

#include "actors/Geometry.hpp"
#include "persistence/PopulationFile.hpp"
#include "persistence/PopulationSummary.hpp"
#include "simulation/InvariantCheck.hpp"
#include "simulation/RulesLine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <typeinfo>

namespace {
/// The placement area leaves margins of 10 % of the width left and right and 15 % of the
/// height above and below.
constexpr double areaWidth = 0.8;
constexpr double areaHeight = 0.7;
constexpr double areaLeft = 0.1;
constexpr double areaTop = 0.15;

struct PlacementArea {
    unsigned xStart;
    unsigned yStart;
    unsigned xSpan;
    unsigned ySpan;
};

PlacementArea placementArea(sf::Vector2u size)
{
    const auto part = [](unsigned length, double share) {
        return static_cast<unsigned>(static_cast<double>(length) * share);
    };
    // A span of at least 1 keeps the remainders defined in a field too small to have an area.
    return {part(size.x, areaLeft), part(size.y, areaTop), std::max(1u, part(size.x, areaWidth)),
            std::max(1u, part(size.y, areaHeight))};
}

/// Why a population file cannot be written.
constexpr const char* noLadybugs = "there are no ladybugs";

/// Moves the actor to a random point of the area, x drawn first.
void moveToRandomPoint(Actor& actor, const PlacementArea& area, Random& random)
{
    const unsigned x = area.xStart + static_cast<unsigned>(random.draw()) % area.xSpan;
    const unsigned y = area.yStart + static_cast<unsigned>(random.draw()) % area.ySpan;
    actor.position = {static_cast<float>(x), static_cast<float>(y)};
}

/// Keeps the nearest to `from` of the items it is offered (float distances; ties to the earlier
/// offered).
template <typename Item>
class Nearest {
public:
    explicit Nearest(sf::Vector2f from)
        : from(from)
    {
    }

    void offer(Item& item)
    {
        const float d = floatDistance(item.position, from);
        if (!nearest || d < nearestDistance) {
            nearest = &item;
            nearestDistance = d;
        }
    }

    Item* nearest = nullptr;

private:
    sf::Vector2f from;
    float nearestDistance = 0.0f;
};

/// The ladybugs, in id order, for which `condition` holds; taken before an actor that they may
/// point at is destroyed.
template <typename Condition>
std::vector<SmartBug*> bugsWhere(const std::vector<SmartBug*>& bugs, Condition condition)
{
    std::vector<SmartBug*> chosen;
    for (SmartBug* bug : bugs) {
        if (condition(*bug))
            chosen.push_back(bug);
    }
    return chosen;
}
}

Simulation::Simulation(std::uint32_t seed, sf::Vector2u size, Rules rules)
    : random(seed)
    , size(size)
{
    ga.population = &breedingOrder;
    ga.random = &random;
    applyRules(rules);
}

void Simulation::seed(std::uint32_t seed)
{
    random.seed(seed);
}

void Simulation::setFieldSize(sf::Vector2u pixels)
{
    size = pixels;
}

Rules Simulation::rules() const
{
    return {ga.mutationRate, ga.elitismRate, shared.receptorCoding, shared.hazardRules, shared.fastMath, search};
}

void Simulation::applyRules(const Rules& rules)
{
    ga.mutationRate = rules.mutationRate;
    ga.elitismRate = rules.elitismRate;
    shared.receptorCoding = rules.receptorCoding;
    shared.hazardRules = rules.hazards;
    shared.fastMath = rules.fastMath;
    search = rules.search;
    ga.mutationSigma = rules.search.mutationSigma;
    ga.tournamentSize = static_cast<int>(rules.search.tournamentSize);
}

void Simulation::populate(int foodCount, int bugPairs)
{
    fewestBugs = std::min(settings::minBugCount, static_cast<std::size_t>(std::max(0, 2 * bugPairs)));
    for (int i = 0; i < foodCount; ++i) {
        auto made = std::make_unique<Food>();
        Food& item = *made;
        registry.add(std::move(made));
        food.push_back(&item);
        placeFood(item);
    }
    addBugs(bugPairs);
}

const StepReport& Simulation::step(float seconds)
{
    report.start(seconds);
    fieldIndex.indexBugs(bugs, hazards, size, seconds);
    updateActors(seconds);
    fieldIndex.dropBugs();

    for (Food* item : food) {
        if (!item->eaten)
            continue;
        if (respawnFood)
            respawn(*item);
        else
            item->visible = false;
    }

    // Before the new targets are chosen: a ladybug that ate still names the food it ate.
    for (const SmartBug* bug : bugs) {
        switch (bug->lastUpdate.outcome) {
        case SmartBug::Outcome::Idle:
            break;
        case SmartBug::Outcome::Ate:
            report.meals.push_back({bug->id, bug->target->id, bug->lastUpdate.firstBite});
            break;
        case SmartBug::Outcome::Moved:
            report.moves.push_back({bug->id, bug->lastUpdate.gained, bug->lastUpdate.nearHazard});
            break;
        }
    }
    fieldIndex.indexTargets(food, hazards, size);
    if (rememberTargets)
        targetMemory.beginPass(fieldIndex, bugs.size());
    const bool anyTarget = retarget();
    fieldIndex.dropTargets();
    tally.count(report);

    const bool endAsked = generationEndAsked;
    generationEndAsked = false;
    if (!bugs.empty() && (!anyTarget || endAsked))
        endGeneration();
    return report;
}

void Simulation::setThreads(int count)
{
    assert(count >= 1);
    if (count == threads())
        return;
    workers.reset();
    if (count > 1)
        workers = std::make_unique<StepWorkers>(count);
}

void Simulation::updateActors(float seconds)
{
    // The rules do not change within a step: decided once rather than by every ladybug.
    const bool programRules = shared.hazardRules.isDefault();
    // Ladybugs read nothing that another ladybug's update writes, so those between two other
    // actors may update at once; any other actor (a hazard drains ladybugs) updates alone in its
    // turn. Food's update does nothing. By id, as an update may add actors.
    for (ActorId id = 0; id < registry.nextId; ++id) {
        Actor* actor = registry.find(id);
        if (!actor)
            continue;
        const std::type_info& kind = typeid(*actor);
        if (kind == typeid(SmartBug)) {
            batch.push_back(static_cast<SmartBug*>(actor));
            continue;
        }
        if (kind == typeid(Food))
            continue;
        updateBatch(seconds, programRules);
        actor->update(seconds);
    }
    updateBatch(seconds, programRules);
}

void Simulation::updateBatch(float seconds, bool programRules)
{
    if (!workers || batch.size() < minThreadedBugs) {
        double hidden[SmartBug::hiddenCount];
        double outputs[SmartBug::outputCount];
        for (SmartBug* bug : batch) {
            bug->advance(seconds, programRules, hidden, outputs);
            bug->settleMeal();
        }
        batch.clear();
        return;
    }
    workers->forEachPart(batch.size(), [this, seconds, programRules](std::size_t begin, std::size_t end) {
        double hidden[SmartBug::hiddenCount];
        double outputs[SmartBug::outputCount];
        for (std::size_t i = begin; i < end; ++i)
            batch[i]->advance(seconds, programRules, hidden, outputs);
    });
    // Which bite was an item's first depends on the order: it is settled after, in id order.
    for (SmartBug* bug : batch)
        bug->settleMeal();
    batch.clear();
}

void Simulation::setRememberTargets(bool on)
{
    rememberTargets = on;
    targetMemory.forget();
}

bool Simulation::retargetBug(std::size_t place, SmartBug& bug)
{
    if (!(bug.energy > 0.0))
        return false;
    if (rememberTargets) {
        targetMemory.retarget(place, bug, fieldIndex);
    } else {
        bug.target = fieldIndex.nearestFood(bug.position);
        bug.hazard = hazards.empty() ? nullptr : fieldIndex.nearestHazard(bug.position);
    }
    // A ladybug that runs out of the field stops at its edge.
    const float width = static_cast<float>(size.x);
    const float height = static_cast<float>(size.y);
    sf::Vector2f position = bug.position;
    if (position.x < 0.0f)
        position.x = 0.0f;
    else if (position.x > width)
        position.x = width;
    if (position.y < 0.0f)
        position.y = 0.0f;
    else if (position.y > height)
        position.y = height;
    bug.position = position;
    return bug.target != nullptr;
}

bool Simulation::retarget()
{
    if (!workers || bugs.size() < minThreadedBugs) {
        bool anyTarget = false;
        for (std::size_t i = 0; i < bugs.size(); ++i)
            anyTarget = retargetBug(i, *bugs[i]) || anyTarget;
        return anyTarget;
    }
    workers->forEachPart(bugs.size(), [this](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            retargetBug(i, *bugs[i]);
    });
    // Read afterwards rather than written by several threads to one flag.
    return std::any_of(bugs.begin(), bugs.end(), [](const SmartBug* one) { return one->energy > 0.0 && one->target; });
}

void Simulation::endGeneration()
{
    const int placements = static_cast<int>(search.placements);
    if (placementsDone + 1 < placements) {
        // Another placement of the same generation: the fitness so far waits for the mean.
        for (SmartBug* bug : bugs) {
            bug->earlierFitness += bug->fitness;
            ++bug->earlierPlacements;
        }
        ++placementsDone;
        placeAnew();
        return;
    }
    if (placementsDone > 0) {
        for (SmartBug* bug : bugs) {
            // The mean over the placements the ladybug went through: a ladybug added partway
            // through the generation is judged by the placements it had, not all of them.
            bug->fitness = (bug->earlierFitness + bug->fitness) / (bug->earlierPlacements + 1);
            bug->earlierFitness = 0.0;
            bug->earlierPlacements = 0;
        }
        placementsDone = 0;
    }

    std::vector<double> fitness;
    fitness.reserve(bugs.size());
    for (const SmartBug* bug : bugs)
        fitness.push_back(bug->fitness);
    const GenerationRecord& ended = report.generationEnd.emplace(tally.finish(generations, fitness));

    // A loaded file may have brought the counter near its end: it stops there rather than overflow.
    if (generations < std::numeric_limits<int>::max())
        ++generations;
    if (generations % settings::autoSaveInterval == 0) {
        // The report's best is never below a fresh ladybug's fitness.
        report.checkpoint = StepReport::Checkpoint{generations, breedingOrder.size(), std::max(1.0, ended.bestFitness),
                                                   ended.averageFitness};
    }

    ga.epoch();
    placeAnew();
}

void Simulation::placeAnew()
{
    for (Hazard* hazard : hazards)
        hazard->position = randomFieldPoint();
    for (Food* item : food)
        respawn(*item);
    const double diagonal = fieldDiagonal();
    // The food stands still while the ladybugs are placed: one index serves every try of each.
    fieldIndex.indexTargets(food, hazards, size);
    for (SmartBug* bug : bugs) {
        placeBug(*bug);
        bug->fitness = 1.0;
        bug->energy = diagonal;
    }
    fieldIndex.dropTargets();
    assertInvariants();
}

sf::Vector2f Simulation::randomFieldPoint()
{
    const unsigned x = static_cast<unsigned>(random.draw()) % size.x;
    const unsigned y = static_cast<unsigned>(random.draw()) % size.y;
    return {static_cast<float>(x), static_cast<float>(y)};
}

double Simulation::fieldDiagonal() const
{
    const double width = size.x;
    const double height = size.y;
    return std::sqrt(height * height + width * width);
}

void Simulation::respawn(Food& item)
{
    placeFood(item);
    item.visible = true;
    item.eaten = false;
}

void Simulation::placeFood(Food& item)
{
    const PlacementArea area = placementArea(size);
    if (hazards.empty()) {
        moveToRandomPoint(item, area, random);
        return;
    }
    // Hazards may cover the whole area: after the tries the item keeps the last point drawn.
    for (int tries = 0; tries < settings::placementTries; ++tries) {
        moveToRandomPoint(item, area, random);
        if (distance(nearestOfHazards(item.position), item) > Hazard::reach)
            return;
    }
}

void Simulation::placeBug(SmartBug& bug)
{
    const PlacementArea area = placementArea(size);
    for (int tries = 0; tries < settings::placementTries; ++tries) {
        moveToRandomPoint(bug, area, random);
        bug.target = fieldIndex.targetsIndexed() ? fieldIndex.nearestFood(bug.position) : nearestUneaten(bug.position);
        // With no uneaten food there is nothing to keep away from: one point is as good as any.
        if (!bug.target || distance(bug.target, bug) > SmartBug::eatRadius)
            return;
    }
}

void Simulation::addFood()
{
    auto made = std::make_unique<Food>();
    placeFood(*made);
    food.push_back(made.get());
    registry.add(std::move(made));
}

Food& Simulation::addFoodAt(sf::Vector2f at)
{
    auto made = std::make_unique<Food>();
    made->position = at;
    Food& item = *made;
    registry.add(std::move(made));
    food.push_back(&item);
    return item;
}

bool Simulation::removeFood()
{
    if (food.size() <= settings::minFoodCount)
        return false;
    dropFood(food.back());
    return true;
}

void Simulation::dropFood(const Food* item)
{
    const std::vector<SmartBug*> retarget =
        bugsWhere(bugs, [item](const SmartBug& bug) { return !bug.target || bug.target == item; });
    food.erase(std::find(food.begin(), food.end(), item));
    registry.remove(item->id);
    for (SmartBug* bug : retarget)
        bug->target = nearestUneaten(bug->position);
}

SmartBug& Simulation::enlist(std::unique_ptr<SmartBug> bug)
{
    SmartBug& added = *bug;
    breedingOrder.push_back(&added);
    registry.add(std::move(bug));
    bugs.push_back(&added);
    return added;
}

void Simulation::addBugs(int pairs)
{
    if (2 * pairs <= 0)
        return;
    // The food stands still while the ladybugs are placed: one index serves every try of each,
    // as at a generation's end.
    const bool ownIndex = !fieldIndex.targetsIndexed();
    if (ownIndex)
        fieldIndex.indexTargets(food, hazards, size);
    for (int i = 0; i < 2 * pairs; ++i) {
        auto bug = std::make_unique<SmartBug>(shared, random);
        placeBug(*bug);
        bug->energy = fieldDiagonal();
        enlist(std::move(bug));
    }
    if (ownIndex)
        fieldIndex.dropTargets();
}

SmartBug& Simulation::addBugAt(sf::Vector2f at, double energy)
{
    auto bug = std::make_unique<SmartBug>(shared, random);
    bug->position = at;
    bug->energy = energy;
    return enlist(std::move(bug));
}

bool Simulation::removeBugs()
{
    if (bugs.size() < settings::minBugCount + 2)
        return false;
    for (int i = 0; i < 2; ++i) {
        const SmartBug* removed = static_cast<const SmartBug*>(breedingOrder.back());
        bugs.erase(std::find(bugs.begin(), bugs.end(), removed));
        breedingOrder.pop_back();
        registry.remove(removed->id);
    }
    breedingOrder.shrink_to_fit();
    return true;
}

void Simulation::addHazard()
{
    const sf::Vector2f at = randomFieldPoint();
    addHazardAt(at);
}

Hazard& Simulation::addHazardAt(sf::Vector2f at, double drainRate)
{
    auto made = std::make_unique<Hazard>(drainRate);
    made->field = this;
    made->position = at;
    Hazard& hazard = *made;
    registry.add(std::move(made));
    hazards.push_back(&hazard);
    return hazard;
}

bool Simulation::removeHazard()
{
    if (hazards.empty())
        return false;
    dropHazard(hazards.back());
    return true;
}

void Simulation::dropHazard(const Hazard* hazard)
{
    const std::vector<SmartBug*> relink =
        bugsWhere(bugs, [hazard](const SmartBug& bug) { return bug.hazard == hazard; });
    hazards.erase(std::find(hazards.begin(), hazards.end(), hazard));
    registry.remove(hazard->id);
    for (SmartBug* bug : relink)
        bug->hazard = hazards.empty() ? nullptr : nearestOfHazards(bug->position);
}

std::optional<ActorId> Simulation::itemNear(sf::Vector2f at, float radius) const
{
    std::optional<ActorId> found;
    float nearest = 0.0f;
    const auto offer = [&](const Actor& item) {
        const float d = floatDistance(item.position, at);
        if (!item.visible || !(d <= radius))
            return;
        // Items are drawn in id order: of two at one distance, the later stands on top.
        if (!found || d < nearest || (d == nearest && item.id > *found)) {
            found = item.id;
            nearest = d;
        }
    };
    for (const Food* item : food)
        offer(*item);
    for (const Hazard* hazard : hazards)
        offer(*hazard);
    return found;
}

bool Simulation::moveItem(ActorId id, sf::Vector2f to)
{
    Actor* item = registry.find(id);
    if (!item || (!dynamic_cast<Food*>(item) && !dynamic_cast<Hazard*>(item)))
        return false;
    // Nothing else to tell: the next targeting pass compares the items' places with the last
    // pass's (`TargetMemory`), and a ladybug whose remembered item moved asks again.
    item->position = to;
    return true;
}

bool Simulation::removeItem(ActorId id)
{
    Actor* item = registry.find(id);
    if (const auto* hazard = dynamic_cast<const Hazard*>(item)) {
        dropHazard(hazard);
        return true;
    }
    const auto* foodItem = dynamic_cast<const Food*>(item);
    if (!foodItem || food.size() <= settings::minFoodCount)
        return false;
    dropFood(foodItem);
    return true;
}

ActorId Simulation::addActor(std::unique_ptr<Actor> actor)
{
    assert(!dynamic_cast<Food*>(actor.get()) && !dynamic_cast<SmartBug*>(actor.get())
        && !dynamic_cast<Hazard*>(actor.get()) && "food, ladybugs and hazards have commands of their own");
    return registry.add(std::move(actor));
}

void Simulation::markElite(bool eliteOnly)
{
    const std::size_t elite = eliteOnly ? eliteSize() : breedingOrder.size();
    for (std::size_t i = 0; i < breedingOrder.size(); ++i)
        static_cast<SmartBug*>(breedingOrder[i])->faint = i >= elite;
}

Food* Simulation::nearestUneaten(sf::Vector2f at) const
{
    Nearest<Food> nearest(at);
    for (Food* item : food) {
        if (!item->eaten)
            nearest.offer(*item);
    }
    return nearest.nearest;
}

Hazard* Simulation::nearestOfHazards(sf::Vector2f at) const
{
    Nearest<Hazard> nearest(at);
    for (Hazard* hazard : hazards)
        nearest.offer(*hazard);
    return nearest.nearest;
}

std::size_t Simulation::eliteSize() const
{
    const std::size_t n = breedingOrder.size();
    return std::min<std::size_t>(GeneticAlgorithm::eliteCount(n, ga.elitismRate), n);
}

Result<> Simulation::writePopulation(std::ostream& out, const std::string& note) const
{
    if (breedingOrder.empty())
        return Result<>::failure(noLadybugs);
    PopulationFile::write(out, generations, breedingOrder, fileNote(note));
    return {};
}

Result<PopulationCopy> Simulation::populationCopy(const std::string& note) const
{
    if (breedingOrder.empty())
        return Result<PopulationCopy>::failure(noLadybugs);
    return PopulationCopy(generations, breedingOrder, fileNote(note));
}

std::string Simulation::fileNote(const std::string& note) const
{
    // A population bred under other rules says so, so that it goes on only under its own.
    return note.empty() ? RulesLine::of(rules()) : note;
}

Result<> Simulation::applyPopulation(const PopulationContents& contents, const std::string& firstLine)
{
    const Result<Rules> bredUnder = RulesLine::read(firstLine, rules());
    if (!bredUnder)
        return Result<>::failure(bredUnder.error());
    // Loading a file of no population (a page, a note) would change nothing but the history.
    if (!PopulationSummary::of(contents))
        return Result<>::failure(PopulationSummary::noPopulation);
    // A population at the counter's last value could never count another generation.
    if (contents.generation && *contents.generation == std::numeric_limits<int>::max())
        return Result<>::failure("generation " + std::to_string(*contents.generation) + " is too large to go on from");

    // The contents are whole and valid: only now does the simulation change, to the file's rules too.
    applyRules(bredUnder.value());
    if (contents.generation)
        generations = *contents.generation;
    for (std::size_t c = 0; c < contents.chromosomes.size(); ++c) {
        if (breedingOrder.size() <= c)
            addBugs(1);
        std::vector<double>& genes = breedingOrder[c]->genes;
        const std::vector<double>& values = contents.chromosomes[c];
        std::copy_n(values.begin(), std::min(values.size(), genes.size()), genes.begin());
    }
    assertInvariants();
    return {};
}

void Simulation::forEachLadybugNear(sf::Vector2f at, const std::function<void(SmartBug&)>& visit)
{
    if (fieldIndex.bugsIndexed()) {
        fieldIndex.forEachBugNear(at, visit);
        return;
    }
    for (SmartBug* bug : bugs)
        visit(*bug);
}

std::string Simulation::invariantViolation() const
{
    const InvariantCheck check{registry, food, bugs, hazards, breedingOrder, fewestBugs,
                               static_cast<std::size_t>(shared.brain.weightCount())};
    return check.violation();
}

void Simulation::assertInvariants() const
{
#ifndef NDEBUG
    const std::string violation = invariantViolation();
    if (!violation.empty()) {
        // As a failed assertion does: say what broke on the way down, then stop.
        std::fprintf(stderr, "The simulation broke its rules: %s\n", violation.c_str());
        std::abort();
    }
#endif
}
