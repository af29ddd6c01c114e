#include "simulation/FieldIndex.hpp"

#include "lab/LabRun.hpp"
#include "simulation/Settings.hpp"
#include "support/GeneTesting.hpp"
#include "support/TestWorld.hpp"
#include "support/WorldSnapshot.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Crowd {
    const char* what;
    int food;
    int ladybugs;
    int hazards;
    bool respawn;
    int steps;
};

std::ostream& operator<<(std::ostream& out, const Crowd& c)
{
    return out << c.what;
}

struct Trace {
    /// A hash of the snapshot after every step.
    std::vector<std::size_t> steps;
    int generations = 0;
};

/// Runs one seeded world with the given use of the index and the toolbar commands in between.
Trace run(const Crowd& crowd, FieldIndex::Use use)
{
    TestSimulation world(99);
    // Two hazards older than the ladybugs: they drain before the ladybugs move, the later ones
    // after. Both must see the ladybugs as the scan does.
    world.addHazardAt(700.0f, 500.0f);
    world.addHazardAt(1100.0f, 600.0f);
    LabOptions options;
    options.food = crowd.food;
    options.ladybugs = crowd.ladybugs;
    options.hazards = crowd.hazards;
    LabRun::populate(world, options);
    world.setRespawnFood(crowd.respawn);
    world.setIndexUse(use);

    Trace result;
    for (int s = 0; s < crowd.steps; ++s) {
        switch (s % 400) {
        case 100: world.addFood(); world.addHazard(); break;
        case 200: world.removeHazard(); world.removeHazard(); break;
        case 300: world.addFood(); world.removeFood(); world.setRespawnFood(!world.respawnsFood()); break;
        default: break;
        }
        world.step(1.0f / 30.0f);
        result.steps.push_back(std::hash<std::string>()(snapshot(world)));
    }
    result.generations = world.generation();
    return result;
}

class FieldIndexAgrees : public testing::TestWithParam<Crowd> {};

} // namespace

TEST_P(FieldIndexAgrees, WithTheScansStepByStep)
{
    const Crowd& crowd = GetParam();
    const Trace scanned = run(crowd, FieldIndex::Use::Never);
    const Trace indexed = run(crowd, FieldIndex::Use::Always);
    ASSERT_EQ(scanned.steps.size(), indexed.steps.size());
    for (std::size_t s = 0; s < scanned.steps.size(); ++s)
        ASSERT_EQ(scanned.steps[s], indexed.steps[s]) << "the worlds part in step " << s + 1;
    // The runs went through generation ends, or the comparison would be thin.
    EXPECT_GE(scanned.generations, 2);
}

INSTANTIATE_TEST_SUITE_P(FieldIndex, FieldIndexAgrees,
    testing::Values(Crowd{"the default world", 5, 20, 0, false, 1500},
        Crowd{"crowded with food and hazards", 60, 40, 20, false, 1200},
        Crowd{"respawning food", 40, 30, 8, true, 2500}, Crowd{"many ladybugs", 40, 120, 6, false, 1000}));

/// Food items and hazards of a field, made at points and listed in that order for an index.
struct Items {
    Items(std::vector<sf::Vector2f> foodAt, std::vector<sf::Vector2f> hazardsAt)
    {
        for (const sf::Vector2f at : foodAt) {
            foodItems.emplace_back();
            foodItems.back().position = at;
        }
        for (const sf::Vector2f at : hazardsAt) {
            hazardItems.emplace_back(settings::hazardDrainRate);
            hazardItems.back().position = at;
        }
        for (Food& item : foodItems)
            food.push_back(&item);
        for (Hazard& hazard : hazardItems)
            hazards.push_back(&hazard);
    }

    std::deque<Food> foodItems;
    std::deque<Hazard> hazardItems;
    std::vector<Food*> food;
    std::vector<Hazard*> hazards;
};

TEST(FieldIndex, TiesGoToTheEarlierItemAsInTheScan)
{
    // Both items exactly 100 px from (900, 600), in different cells; the later one is first in
    // every cell order but the list's.
    const Items items({{1000.0f, 600.0f}, {900.0f, 500.0f}}, {{900.0f, 700.0f}, {800.0f, 600.0f}});
    for (const FieldIndex::Use use : {FieldIndex::Use::Never, FieldIndex::Use::Always}) {
        FieldIndex index;
        index.use = use;
        index.indexTargets(items.food, items.hazards, {1920, 1080});
        EXPECT_EQ(index.nearestFood({900.0f, 600.0f}), items.food[0]);
        EXPECT_EQ(index.nearestHazard({900.0f, 600.0f}), items.hazards[0]);
        index.dropTargets();
        EXPECT_FALSE(index.targetsIndexed());
    }
}

TEST(FieldIndex, EatenFoodIsPassedOverAndNoneLeftIsNoAnswer)
{
    Items items({{1000.0f, 600.0f}, {1500.0f, 600.0f}}, {});
    items.foodItems[0].eaten = true;
    FieldIndex index;
    index.use = FieldIndex::Use::Always;
    index.indexTargets(items.food, items.hazards, {1920, 1080});
    EXPECT_EQ(index.nearestFood({900.0f, 600.0f}), items.food[1]);
    EXPECT_EQ(index.nearestHazard({900.0f, 600.0f}), nullptr);
    index.dropTargets();

    items.foodItems[1].eaten = true;
    index.indexTargets(items.food, items.hazards, {1920, 1080});
    EXPECT_EQ(index.nearestFood({900.0f, 600.0f}), nullptr);
}

TEST(FieldIndex, APointTheGridCannotHoldIsAnsweredByAScanOfTheTakenItems)
{
    const Items items({{400.0f, 400.0f}}, {{300.0f, 300.0f}});
    FieldIndex index;
    index.use = FieldIndex::Use::Always;
    index.indexTargets(items.food, items.hazards, {1920, 1080});
    EXPECT_EQ(index.nearestFood({5.0e7f, 0.0f}), items.food[0]);
    EXPECT_EQ(index.nearestHazard({5.0e7f, 0.0f}), items.hazards[0]);
}

TEST(FieldIndex, AHazardDrainsEveryLadybugThatMovesIntoItsReachDuringTheStep)
{
    // Ladybugs just outside the reach of a later hazard, running into it in this step: the index,
    // built before they move, must still name them to the hazard.
    for (const FieldIndex::Use use : {FieldIndex::Use::Never, FieldIndex::Use::Always}) {
        TestSimulation world;
        world.setIndexUse(use);
        Food& food = world.addFoodAt(1500.0f, 500.0f);
        std::vector<SmartBug*> bugs;
        for (int i = 0; i < 4; ++i) {
            SmartBug& bug = world.addBugAt(395.0f - 2.0f * static_cast<float>(i), 500.0f);
            bug.genes = straightOnGenes();
            bug.target = &food;
            bugs.push_back(&bug);
        }
        world.addHazardAt(300.0f + 200.0f, 500.0f);
        // A quarter of a second at 200 px/s: 50 px, from just beyond 100 px to well within.
        world.step(0.25f);
        for (const SmartBug* bug : bugs) {
            const double moved = 0.25 * 200.0;
            EXPECT_DOUBLE_EQ(bug->energy, 1000.0 - moved - 0.25 * 10.0);
        }
    }
}
