#pragma once

#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/SmartBug.hpp"
#include "simulation/SpatialGrid.hpp"

#include <vector>

class Simulation;

/// The world step's spatial indexes: the uneaten food and the hazards for the ladybugs' targets,
/// the ladybugs for the hazards' reach. They answer exactly as the world's scans do (the same
/// items, ties and float distances) and are built only where the field is crowded enough to gain;
/// elsewhere the step scans as always.
class FieldIndex {
public:
    /// When the step builds the indexes: by how crowded the field is, on every step (tests compare
    /// it with the scans), or never.
    enum class Use { Automatic, Always, Never };
    Use use = Use::Automatic;

    /// Indexes the ladybugs' positions before the actors update by `dt` seconds, when worthwhile.
    void indexBugs(const Simulation& world, float dt);
    /// Whether `indexBugs` built an index that `dropBugs` has not dropped yet.
    bool bugsIndexed() const { return bugsReady; }
    /// Calls visit(bug) for every ladybug that can be within a hazard's reach of `at` during the
    /// update, each once, and for some beyond. Only while `bugsIndexed()`.
    template <typename Visit>
    void forEachBugNear(sf::Vector2f at, Visit&& visit) const
    {
        bugGrid.forEachNear(at, bugReach, [&](int i) { visit(*bugs[static_cast<std::size_t>(i)]); });
    }
    void dropBugs() { bugsReady = false; }

    /// Takes the uneaten food and the hazards with their positions, and indexes them where
    /// worthwhile, for the ladybugs' new targets. Until `dropTargets`, food and hazards must
    /// neither move nor change.
    void indexTargets(const Simulation& world);
    /// `Simulation::nearestFood`, from the index or the items taken by `indexTargets`, or the world's
    /// own scan outside them.
    Food* nearestFood(const Simulation& world, const Actor& actor) const;
    /// `Simulation::nearestHazard`, likewise.
    Hazard* nearestHazard(const Simulation& world, const Actor& actor) const;
    void dropTargets() { targetsReady = foodReady = hazardsReady = false; }

private:
    /// The index in `items` of the point nearest to `at` (float distances, ties to the earlier),
    /// or -1 when there is none.
    static int scanNearest(const std::vector<sf::Vector2f>& items, sf::Vector2f at);

    bool bugsReady = false;
    bool targetsReady = false;
    bool foodReady = false;
    bool hazardsReady = false;
    /// The radius about a hazard in which a ladybug may be during the update, px.
    float bugReach = 0.0f;
    std::vector<SmartBug*> bugs;
    std::vector<Food*> food;
    std::vector<Hazard*> hazards;
    std::vector<sf::Vector2f> bugPoints;
    std::vector<sf::Vector2f> foodPoints;
    std::vector<sf::Vector2f> hazardPoints;
    SpatialGrid bugGrid;
    SpatialGrid foodGrid;
    SpatialGrid hazardGrid;
};
