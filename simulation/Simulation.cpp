#include "simulation/Simulation.hpp"

#include "actors/Geometry.hpp"
#include "persistence/AtomicFile.hpp"
#include "persistence/PopulationFile.hpp"
#include "persistence/PopulationSummary.hpp"
#include "simulation/RulesLine.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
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

/// The ladybugs, in `bugIds` order, for which `condition` holds; taken before an actor that
/// they may point at is destroyed.
template <typename Condition>
std::vector<SmartBug*> bugsWhere(const Simulation& simulation, Condition condition)
{
    std::vector<SmartBug*> bugs;
    simulation.forEachBug([&](SmartBug& bug) {
        if (condition(bug))
            bugs.push_back(&bug);
    });
    return bugs;
}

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

/// The one line that says which file could not be saved or loaded, and why.
Result<> failure(const char* what, const std::string& path, const std::string& reason)
{
    return Result<>::failure(std::string("Could not ") + what + " '" + path + "': " + reason);
}
}

Simulation::Simulation(std::uint32_t seed, sf::Vector2u size, Rules rules)
    : random(seed)
    , size(size)
{
    ga.population = &population;
    ga.random = &random;
    applyRules(rules);
}

Rules Simulation::rules() const
{
    return {ga.mutationRate, ga.elitismRate, shared.receptorCoding, shared.hazardRules};
}

void Simulation::applyRules(const Rules& rules)
{
    ga.mutationRate = rules.mutationRate;
    ga.elitismRate = rules.elitismRate;
    shared.receptorCoding = rules.receptorCoding;
    shared.hazardRules = rules.hazards;
}

void Simulation::populate(int foodCount, int bugPairs)
{
    fewestBugs = std::min(settings::minBugCount, static_cast<std::size_t>(std::max(0, 2 * bugPairs)));
    for (int i = 0; i < foodCount; ++i) {
        auto food = std::make_unique<Food>();
        Food& item = *food;
        foodIds.push_back(actors.add(std::move(food)));
        placeFood(item);
    }
    addBugs(bugPairs);
}

const StepReport& Simulation::step(float seconds)
{
    report.start(seconds);
    fieldIndex.indexBugs(*this, seconds);
    updateActors(seconds);
    fieldIndex.dropBugs();

    forEachFood([this](Food& food) {
        if (!food.eaten)
            return;
        if (respawnFood)
            respawn(food);
        else
            food.visible = false;
    });

    // Before the new targets are chosen: a ladybug that ate still names the food it ate.
    forEachBug([this](const SmartBug& bug) {
        switch (bug.lastUpdate.outcome) {
        case SmartBug::Outcome::Idle:
            break;
        case SmartBug::Outcome::Ate:
            report.meals.push_back({bug.id, bug.target->id, bug.lastUpdate.firstBite});
            break;
        case SmartBug::Outcome::Moved:
            report.moves.push_back({bug.id, bug.lastUpdate.gained, bug.lastUpdate.nearHazard});
            break;
        }
    });
    fieldIndex.indexTargets(*this);
    const bool anyTarget = retarget();
    fieldIndex.dropTargets();
    tally.count(report);

    if (!bugIds.empty() && !anyTarget)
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
    if (!workers) {
        actors.updateAll(seconds);
        return;
    }
    // Ladybugs read nothing that another ladybug's update writes, so those between two other
    // actors may update at once; any other actor (a hazard drains ladybugs) updates alone in its
    // turn. Food's update does nothing. By id, as an update may add actors.
    for (ActorId id = 0; id < actors.nextId; ++id) {
        Actor* actor = actors.find(id);
        if (!actor)
            continue;
        const std::type_info& kind = typeid(*actor);
        if (kind == typeid(SmartBug)) {
            batch.push_back(static_cast<SmartBug*>(actor));
            continue;
        }
        if (kind == typeid(Food))
            continue;
        updateBatch(seconds);
        actor->update(seconds);
    }
    updateBatch(seconds);
}

void Simulation::updateBatch(float seconds)
{
    if (batch.size() < minThreadedBugs) {
        for (SmartBug* bug : batch)
            bug->update(seconds);
        batch.clear();
        return;
    }
    workers->forEachPart(batch.size(), [this, seconds](std::size_t begin, std::size_t end) {
        double hidden[SmartBug::hiddenCount];
        double outputs[SmartBug::outputCount];
        for (std::size_t i = begin; i < end; ++i)
            batch[i]->advance(seconds, hidden, outputs);
    });
    // What depends on the order comes after, in id order: which bite was an item's first, and
    // what the shared network holds.
    const SmartBug* lastMover = nullptr;
    for (SmartBug* bug : batch) {
        bug->settleMeal();
        if (bug->lastUpdate.outcome == SmartBug::Outcome::Moved)
            lastMover = bug;
    }
    if (lastMover)
        lastMover->leaveInShared();
    batch.clear();
}

bool Simulation::retargetBug(SmartBug& bug) const
{
    if (!(bug.energy > 0.0))
        return false;
    bug.target = fieldIndex.nearestFood(*this, bug);
    bug.hazard = hazardIds.empty() ? nullptr : fieldIndex.nearestHazard(*this, bug);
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
    if (!workers || bugIds.size() < minThreadedBugs) {
        bool anyTarget = false;
        forEachBug([&](SmartBug& bug) { anyTarget = retargetBug(bug) || anyTarget; });
        return anyTarget;
    }
    workers->forEachPart(bugIds.size(), [this](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            retargetBug(bug(bugIds[i]));
    });
    // Read afterwards rather than written by several threads to one flag.
    return std::any_of(bugIds.begin(), bugIds.end(), [this](ActorId id) {
        const SmartBug& one = bug(id);
        return one.energy > 0.0 && one.target;
    });
}

void Simulation::endGeneration()
{
    std::vector<double> fitness;
    fitness.reserve(bugIds.size());
    forEachBug([&fitness](const SmartBug& bug) { fitness.push_back(bug.fitness); });
    const GenerationRecord& ended = report.generationEnd.emplace(tally.finish(generation, fitness));

    // A loaded file may have brought the counter near its end: it stops there rather than overflow.
    if (generation < std::numeric_limits<int>::max())
        ++generation;
    if (generation % settings::autoSaveInterval == 0) {
        // The report's best is never below a fresh ladybug's fitness.
        report.checkpoint = StepReport::Checkpoint{generation, population.size(), std::max(1.0, ended.bestFitness),
                                                   ended.averageFitness};
    }

    ga.epoch();

    forEachHazard([this](Hazard& hazard) { hazard.position = randomFieldPoint(); });
    forEachFood([this](Food& food) { respawn(food); });
    const double diagonal = fieldDiagonal();
    forEachBug([&](SmartBug& bug) {
        placeBug(bug);
        bug.fitness = 1.0;
        bug.energy = diagonal;
    });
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
    if (hazardIds.empty()) {
        moveToRandomPoint(item, area, random);
        return;
    }
    // Hazards may cover the whole area: after the tries the item keeps the last point drawn.
    for (int tries = 0; tries < settings::placementTries; ++tries) {
        moveToRandomPoint(item, area, random);
        if (distance(nearestHazard(item), item) > Hazard::reach)
            return;
    }
}

void Simulation::placeBug(SmartBug& bug)
{
    const PlacementArea area = placementArea(size);
    for (int tries = 0; tries < settings::placementTries; ++tries) {
        moveToRandomPoint(bug, area, random);
        bug.target = nearestFood(bug);
        // With no uneaten food there is nothing to keep away from: one point is as good as any.
        if (!bug.target || distance(bug.target, bug) > SmartBug::eatRadius)
            return;
    }
}

void Simulation::addFood()
{
    auto food = std::make_unique<Food>();
    placeFood(*food);
    foodIds.push_back(actors.add(std::move(food)));
}

bool Simulation::removeFood()
{
    if (foodIds.size() <= settings::minFoodCount)
        return false;
    const Actor* removed = actors.find(foodIds.back());
    const std::vector<SmartBug*> retarget =
        bugsWhere(*this, [removed](const SmartBug& bug) { return !bug.target || bug.target == removed; });
    actors.remove(foodIds.back());
    foodIds.pop_back();
    for (SmartBug* bug : retarget)
        bug->target = nearestFood(*bug);
    return true;
}

void Simulation::addBugs(int pairs)
{
    if (2 * pairs <= 0)
        return;
    for (int i = 0; i < 2 * pairs; ++i) {
        auto bug = std::make_unique<SmartBug>(shared, random);
        placeBug(*bug);
        bug->energy = fieldDiagonal();
        population.push_back(bug.get());
        bugIds.push_back(actors.add(std::move(bug)));
    }
}

bool Simulation::removeBugs()
{
    if (bugIds.size() < settings::minBugCount + 2)
        return false;
    for (int i = 0; i < 2; ++i) {
        const ActorId id = bugOf(population.back()).id;
        actors.remove(id);
        bugIds.erase(std::find(bugIds.begin(), bugIds.end(), id));
        population.pop_back();
    }
    population.shrink_to_fit();
    return true;
}

void Simulation::addHazard()
{
    auto hazard = std::make_unique<Hazard>(settings::hazardDrainRate);
    hazard->field = this;
    hazard->position = randomFieldPoint();
    hazardIds.push_back(actors.add(std::move(hazard)));
}

bool Simulation::removeHazard()
{
    if (hazardIds.empty())
        return false;
    const Actor* removed = actors.find(hazardIds.back());
    const std::vector<SmartBug*> relink =
        bugsWhere(*this, [removed](const SmartBug& bug) { return bug.hazard == removed; });
    actors.remove(hazardIds.back());
    hazardIds.pop_back();
    for (SmartBug* bug : relink)
        bug->hazard = hazardIds.empty() ? nullptr : nearestHazard(*bug);
    return true;
}

Food* Simulation::nearestFood(const Actor& actor) const
{
    Nearest<Food> food(actor.position);
    forEachFood([&food](Food& item) {
        if (!item.eaten)
            food.offer(item);
    });
    return food.nearest;
}

Hazard* Simulation::nearestHazard(const Actor& actor) const
{
    Nearest<Hazard> hazard(actor.position);
    forEachHazard([&hazard](Hazard& item) { hazard.offer(item); });
    return hazard.nearest;
}

std::size_t Simulation::eliteSize() const
{
    const std::size_t n = population.size();
    return std::min<std::size_t>(GeneticAlgorithm::eliteCount(n, ga.elitismRate), n);
}

Result<> Simulation::savePopulation(const std::string& path, const std::string& note) const
{
    constexpr const char* what = "save the population to";
    if (population.empty())
        return failure(what, path, "there are no ladybugs");
    std::ostringstream text;
    // A population bred under other rules says so, so that it goes on only under its own.
    PopulationFile::write(text, generation, population, note.empty() ? RulesLine::of(rules()) : note);
    const Result<> written = AtomicFile::write(path, text.str());
    if (!written)
        return failure(what, path, written.error());
    return {};
}

Result<> Simulation::loadPopulation(const std::string& path)
{
    constexpr const char* what = "load a population from";
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    if (std::filesystem::is_directory(status))
        return failure(what, path, std::strerror(EISDIR));
    // A named pipe would hold the program until another one writes to it, and a device may never
    // end: only plain files are read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return failure(what, path, "not a regular file");
    std::ifstream file(path);
    if (!file)
        return failure(what, path, std::strerror(errno));
    // The rules line is the file's first line, when it has one.
    std::string firstLine;
    std::getline(file, firstLine);
    file.clear();
    file.seekg(0);
    const Result<PopulationContents> read = PopulationFile::read(file);
    if (file.bad())
        return failure(what, path, "the file could not be read to its end");
    if (!read)
        return failure(what, path, read.error());

    const PopulationContents& contents = read.value();
    const Result<Rules> bredUnder = RulesLine::read(firstLine, rules());
    if (!bredUnder)
        return failure(what, path, bredUnder.error());
    // Loading a file of no population (a page, a note) would change nothing but the history.
    if (!PopulationSummary::of(contents))
        return failure(what, path, PopulationSummary::noPopulation);
    // A population at the counter's last value could never count another generation.
    if (contents.generation && *contents.generation == std::numeric_limits<int>::max())
        return failure(what, path,
                       "generation " + std::to_string(*contents.generation) + " is too large to go on from");

    // The file is whole and valid: only now does the simulation change, to the file's rules too.
    applyRules(bredUnder.value());
    if (contents.generation)
        generation = *contents.generation;
    for (std::size_t c = 0; c < contents.chromosomes.size(); ++c) {
        if (population.size() <= c)
            addBugs(1);
        std::vector<double>& genes = population[c]->genes;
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
    forEachBug(visit);
}

std::string Simulation::invariantViolation() const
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
    const std::size_t geneCount = static_cast<std::size_t>(shared.brain.weightCount());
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
