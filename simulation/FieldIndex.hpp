#pragma once

#include "actors/Food.hpp"
#include "actors/Hazard.hpp"
#include "actors/SmartBug.hpp"
#include "simulation/SpatialGrid.hpp"

#include <SFML/System/Vector2.hpp>

#include <vector>

/// The step's spatial indexes: the uneaten food and the hazards for the ladybugs' targets, the
/// ladybugs for the hazards' reach. It is handed the field's items and answers exactly as a scan
/// of them does (the same items, ties and float distances); the grids are built only where the
/// field is crowded enough to gain, and elsewhere it scans.
class FieldIndex {
public:
    /// When the step builds the indexes: by how crowded the field is, on every step (tests compare
    /// it with the scans), or never.
    enum class Use { Automatic, Always, Never };
    Use use = Use::Automatic;

    /// Indexes the positions of `bugs` before the actors update by `dt` seconds, when worthwhile
    /// among `hazards` in a field of `field` pixels. The lists must outlive `dropBugs`.
    void indexBugs(const std::vector<SmartBug*>& bugs, const std::vector<Hazard*>& hazards, sf::Vector2u field,
        float dt);
    /// Whether `indexBugs` built an index that `dropBugs` has not dropped yet.
    bool bugsIndexed() const { return bugsReady; }
    /// Calls visit(bug) for every ladybug that can be within a hazard's reach of `at` during the
    /// update, each once, and for some beyond. Only while `bugsIndexed()`.
    template <typename Visit>
    void forEachBugNear(sf::Vector2f at, Visit&& visit) const
    {
        bugGrid.forEachNear(at, bugReach, [&](int i) { visit(*(*bugs)[static_cast<std::size_t>(i)]); });
    }
    void dropBugs() { bugsReady = false; }

    /// Takes the uneaten items of `food` and the `hazards` with their positions, and indexes them
    /// where worthwhile in a field of `field` pixels, for the ladybugs' new targets. Until
    /// `dropTargets`, food and hazards must neither move nor change.
    void indexTargets(const std::vector<Food*>& food, const std::vector<Hazard*>& hazards, sf::Vector2u field);
    /// Whether `indexTargets` took the items and `dropTargets` has not dropped them yet.
    bool targetsIndexed() const { return targetsReady; }
    /// The uneaten food item nearest to `at` of those taken by `indexTargets` (float distances,
    /// ties to the earlier item), or null. Only while `targetsIndexed()`.
    Food* nearestFood(sf::Vector2f at) const;
    /// The hazard nearest to `at`, likewise; null when there is none.
    Hazard* nearestHazard(sf::Vector2f at) const;
    void dropTargets() { targetsReady = foodReady = hazardsReady = false; }

    /// What `nearestFood` or `nearestHazard` answers, as the place of the item among those taken
    /// (-1 for none), with how far from the query the nearest other taken item is (float
    /// distance; infinite when there is none).
    using Closest = SpatialGrid::Closest;
    /// The uneaten food item `nearestFood` names, and its runner-up. Only while `targetsIndexed()`.
    Closest closestFood(sf::Vector2f at) const;
    /// The hazard `nearestHazard` names, and its runner-up. Only while `targetsIndexed()`.
    Closest closestHazard(sf::Vector2f at) const;

    /// The uneaten food items and the hazards that `indexTargets` took, in their lists' order,
    /// with their positions then; `Closest::nearest` is a place in these.
    const std::vector<Food*>& takenFood() const { return food; }
    const std::vector<sf::Vector2f>& takenFoodPositions() const { return foodPoints; }
    const std::vector<Hazard*>& takenHazards() const { return hazards; }
    const std::vector<sf::Vector2f>& takenHazardPositions() const { return hazardPoints; }

private:
    /// The place in `items` of the point nearest to `at` (float distances, ties to the earlier),
    /// or -1 when there is none, and the distance of the nearest other point.
    static Closest scanNearest(const std::vector<sf::Vector2f>& items, sf::Vector2f at);
    /// The nearest of `points` to `at`, from `grid` when `gridReady` and it takes `at`, else by a scan.
    static Closest closest(const SpatialGrid& grid, bool gridReady, const std::vector<sf::Vector2f>& points,
        sf::Vector2f at);

    bool bugsReady = false;
    bool targetsReady = false;
    bool foodReady = false;
    bool hazardsReady = false;
    /// The radius about a hazard in which a ladybug may be during the update, px.
    float bugReach = 0.0f;
    const std::vector<SmartBug*>* bugs = nullptr;
    std::vector<Food*> food;
    std::vector<Hazard*> hazards;
    std::vector<sf::Vector2f> bugPoints;
    std::vector<sf::Vector2f> foodPoints;
    std::vector<sf::Vector2f> hazardPoints;
    SpatialGrid bugGrid;
    SpatialGrid foodGrid;
    SpatialGrid hazardGrid;
};
