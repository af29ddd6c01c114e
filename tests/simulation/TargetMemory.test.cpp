#include "simulation/TargetMemory.hpp"

#include "lab/LabRun.hpp"
#include "support/GeneTesting.hpp"
#include "support/TestWorld.hpp"
#include "support/WorldSnapshot.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The id that stands for no target or hazard.
constexpr ActorId none = 0xffffffffu;

/// Each ladybug's target and hazard by id, in ladybug order.
std::vector<std::pair<ActorId, ActorId>> targetsOf(const Simulation& world)
{
    std::vector<std::pair<ActorId, ActorId>> targets;
    world.forEachBug([&targets](const SmartBug& bug) {
        targets.emplace_back(bug.target ? bug.target->id : none, bug.hazard ? bug.hazard->id : none);
    });
    return targets;
}

// A field laid out by hand: four food items in the corners, then A at (1000, 500) and B at
// (800, 500), the newest; a far hazard, then the near one, the newest; one ladybug at (850, 500),
// whose nearest food is B (50 px; A is 150 px away) and nearest hazard the near one. Steps of 0 s
// leave everything where the test puts it.
struct HandField {
    explicit HandField(bool remember)
    {
        world.setRememberTargets(remember);
        for (const sf::Vector2f corner : {sf::Vector2f(100.0f, 100.0f), sf::Vector2f(1800.0f, 100.0f),
                 sf::Vector2f(100.0f, 1000.0f), sf::Vector2f(1800.0f, 1000.0f)})
            corners.push_back(&world.addFoodAt(corner));
        a = &world.addFoodAt(1000.0f, 500.0f);
        b = &world.addFoodAt(800.0f, 500.0f);
        far = &world.addHazardAt(1500.0f, 300.0f);
        near = &world.addHazardAt(300.0f, 300.0f);
        bug = &world.addBugAt(850.0f, 500.0f);
        bug->genes = straightOnGenes();
    }

    TestSimulation world;
    std::vector<Food*> corners;
    Food* a = nullptr;
    Food* b = nullptr;
    Hazard* far = nullptr;
    Hazard* near = nullptr;
    SmartBug* bug = nullptr;
    /// What the change added, if anything.
    Food* addedFood = nullptr;
    Hazard* addedHazard = nullptr;
};

struct HandCase {
    const char* what;
    /// Done between the step that has the ladybug ask and the step that is checked.
    std::function<void(HandField&)> change;
    /// The food item and hazard that the ladybug must aim at after it.
    std::function<const Food*(const HandField&)> food;
    std::function<const Hazard*(const HandField&)> hazard;
    /// Of the two answers, how many may come from memory.
    std::size_t remembered;
};

void PrintTo(const HandCase& c, std::ostream* os)
{
    *os << c.what;
}

const Food* foodA(const HandField& f)
{
    return f.a;
}
const Food* foodB(const HandField& f)
{
    return f.b;
}
const Food* addedFood(const HandField& f)
{
    return f.addedFood;
}
const Hazard* nearHazard(const HandField& f)
{
    return f.near;
}
const Hazard* farHazard(const HandField& f)
{
    return f.far;
}

class TargetMemoryByHand : public testing::TestWithParam<HandCase> {};

} // namespace

TEST_P(TargetMemoryByHand, AimsWhereAskingAgainWould)
{
    const HandCase& c = GetParam();
    HandField remembering(true);
    HandField asking(false);
    for (HandField* field : {&remembering, &asking}) {
        field->world.step(0.0f);
        ASSERT_EQ(field->bug->target, field->b);
        ASSERT_EQ(field->bug->hazard, field->near);
        c.change(*field);
        field->world.step(0.0f);
    }
    EXPECT_EQ(remembering.bug->target, c.food(remembering));
    EXPECT_EQ(remembering.bug->hazard, c.hazard(remembering));
    EXPECT_EQ(targetsOf(remembering.world), targetsOf(asking.world));
    EXPECT_EQ(remembering.world.targetsRemembered(), c.remembered);
    EXPECT_EQ(asking.world.targetsRemembered(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TargetMemory, TargetMemoryByHand,
    testing::Values(HandCase{"nothing changed", [](HandField&) {}, foodB, nearHazard, 2},
        HandCase{"a small move", [](HandField& f) { f.bug->position = {860.0f, 510.0f}; }, foodB, nearHazard, 2},
        // 99.9 px from B and 100.1 from A: the memory still holds, as near as that.
        HandCase{"a move to just short of halfway", [](HandField& f) { f.bug->position = {899.9f, 500.0f}; }, foodB,
            nearHazard, 1},
        // 100 px from both food items and 632.5 px from both hazards: the earlier ones win, as in
        // the query.
        HandCase{"a move to halfway, a tie", [](HandField& f) { f.bug->position = {900.0f, 500.0f}; }, foodA,
            farHazard, 0},
        HandCase{"a move past halfway", [](HandField& f) { f.bug->position = {900.1f, 500.0f}; }, foodA, farHazard,
            0},
        HandCase{"a jump to the far side", [](HandField& f) { f.bug->position = {1250.0f, 350.0f}; }, foodA,
            farHazard, 0},
        HandCase{"the remembered food eaten", [](HandField& f) { f.b->eaten = true; }, foodA, nearHazard, 1},
        HandCase{"a nearer food item added",
            [](HandField& f) { f.addedFood = &f.world.addFoodAt(850.0f, 530.0f); }, addedFood, nearHazard, 1},
        HandCase{"a farther food item added",
            [](HandField& f) { f.addedFood = &f.world.addFoodAt(850.0f, 700.0f); }, foodB, nearHazard, 2},
        HandCase{"the remembered food removed", [](HandField& f) { ASSERT_TRUE(f.world.removeFood()); }, foodA,
            nearHazard, 1},
        HandCase{"the remembered food moved away", [](HandField& f) { f.b->position = {1500.0f, 900.0f}; }, foodA,
            nearHazard, 1},
        HandCase{"another food item moved nearer", [](HandField& f) { f.corners[2]->position = {850.0f, 530.0f}; },
            [](const HandField& f) -> const Food* { return f.corners[2]; }, nearHazard, 1},
        HandCase{"an eaten item uneaten nearer",
            [](HandField& f) {
                f.corners[1]->eaten = true;
                f.world.step(0.0f);
                f.corners[1]->position = {850.0f, 530.0f};
                f.corners[1]->eaten = false;
            },
            [](const HandField& f) -> const Food* { return f.corners[1]; }, nearHazard, 1},
        HandCase{"the remembered hazard removed", [](HandField& f) { ASSERT_TRUE(f.world.removeHazard()); }, foodB,
            farHazard, 1},
        HandCase{"a nearer hazard added",
            [](HandField& f) { f.addedHazard = &f.world.addHazardAt(850.0f, 650.0f); }, foodB,
            [](const HandField& f) -> const Hazard* { return f.addedHazard; }, 1},
        HandCase{"the far hazard moved nearer", [](HandField& f) { f.far->position = {850.0f, 650.0f}; }, foodB,
            farHazard, 1},
        // The user's commands at a point: what they change reaches the ladybugs as any change does.
        HandCase{"the remembered hazard dragged away",
            [](HandField& f) { ASSERT_TRUE(f.world.moveItem(f.near->id, {1700.0f, 1000.0f})); }, foodB, farHazard, 1},
        HandCase{"the far hazard dragged nearer",
            [](HandField& f) { ASSERT_TRUE(f.world.moveItem(f.far->id, {850.0f, 650.0f})); }, foodB, farHazard, 1},
        HandCase{"the remembered food dragged away",
            [](HandField& f) { ASSERT_TRUE(f.world.moveItem(f.b->id, {1500.0f, 900.0f})); }, foodA, nearHazard, 1},
        HandCase{"the remembered food removed at its point",
            [](HandField& f) { ASSERT_TRUE(f.world.removeItem(*f.world.itemNear({805.0f, 500.0f}, 20.0f))); },
            foodA, nearHazard, 1},
        HandCase{"an older food item removed at its point",
            [](HandField& f) { ASSERT_TRUE(f.world.removeItem(*f.world.itemNear({1000.0f, 505.0f}, 20.0f))); },
            foodB, nearHazard, 2},
        HandCase{"the remembered hazard removed at its point",
            [](HandField& f) { ASSERT_TRUE(f.world.removeItem(*f.world.itemNear({300.0f, 310.0f}, 20.0f))); },
            foodB, farHazard, 1},
        HandCase{"the far hazard removed from before the near one",
            [](HandField& f) { ASSERT_TRUE(f.world.removeItem(f.far->id)); }, foodB, nearHazard, 2},
        // A step without energy asks nothing: the next answers come from the index, not from a
        // memory that missed the step's changes. A second ladybug near the top left corner keeps
        // the generation going, and its answers hold.
        HandCase{"a step without energy while B went",
            [](HandField& f) {
                f.world.addBugAt(150.0f, 150.0f);
                f.world.step(0.0f);
                const double energy = f.bug->energy;
                f.bug->energy = 0.0;
                f.b->eaten = true;
                f.world.step(0.0f);
                f.b->eaten = false;
                f.b->position = {1700.0f, 900.0f};
                f.bug->energy = energy;
            },
            foodA, nearHazard, 2}));

TEST(TargetMemory, ALadybugBeyondAllNumbersIsAlwaysAskedAbout)
{
    HandField field(true);
    field.world.step(0.0f);
    field.bug->position = {std::numeric_limits<float>::quiet_NaN(), 500.0f};
    field.world.step(0.0f);
    EXPECT_EQ(field.world.targetsRemembered(), 0u);
    // The query's own answer for such a point: the first item it looks at.
    EXPECT_EQ(field.bug->target, field.corners[0]);
}

namespace {

/// A seeded world for the long comparison, and what to do to it between steps.
struct Course {
    const char* what;
    int food;
    int ladybugs;
    int hazards;
    bool respawn;
    float seconds;
    int steps;
    int threads;
    FieldIndex::Use index;
};

void PrintTo(const Course& c, std::ostream* os)
{
    *os << c.what;
}

/// A world of the course, remembering targets or asking every time; the commands between its
/// steps come from the step number, so two runs get the same.
class CourseWorld {
public:
    CourseWorld(const Course& course, bool remember)
        : world(31)
    {
        LabOptions options;
        options.food = course.food;
        options.ladybugs = course.ladybugs;
        options.hazards = course.hazards;
        options.respawn = course.respawn;
        LabRun::populate(world, options);
        world.setIndexUse(course.index);
        world.setThreads(course.threads);
        world.setMinThreadedBugs(16);
        world.setRememberTargets(remember);
        // Items of the test's own, which it moves, eats and brings back behind the commands' backs.
        poked = &world.addFoodAt(960.0f, 540.0f);
        pokedId = poked->id;
        runner = &world.addBugAt(200.0f, 200.0f);
        runnerId = runner->id;
        world.addBugAt(1700.0f, 900.0f);
    }

    /// The commands a user might give between steps, and pokes at the items.
    void between(int step)
    {
        switch (step % 97) {
        case 10: world.addFood(); break;
        case 20: world.removeFood(); break;
        case 30: world.addHazard(); break;
        case 40: world.removeHazard(); break;
        case 50: world.setRespawnFood(!world.respawnsFood()); break;
        case 60: world.addBugs(1); break;
        case 70: world.removeBugs(); break;
        case 80: poked->position = {poked->position.y, poked->position.x}; break;
        case 85: poked->eaten = !poked->eaten; break;
        case 90: runner->position = {runner->position.y + 300.0f, runner->position.x - 100.0f}; break;
        // As the window's generation-end request does, so that crowded fields, whose generations
        // are long, go through generation ends too.
        case 95: world.endGenerationAtNextStep(); break;
        default: break;
        }
        // Removing ladybugs and food may take the test's own: then they stay where they are.
        if (!world.find(pokedId))
            poked = &spare;
        if (!world.find(runnerId))
            runner = &spareBug;
    }

    TestSimulation world;
    Food* poked;
    ActorId pokedId;
    SmartBug* runner;
    ActorId runnerId;
    /// Poked in place of the test's items once they are gone; in no field.
    Food spare;
    LadybugBrain spareBrain;
    Random spareRandom{1};
    SmartBug spareBug{spareBrain, spareRandom};
};

class TargetMemoryOnACourse : public testing::TestWithParam<Course> {};

} // namespace

TEST_P(TargetMemoryOnACourse, AimsEveryLadybugAsAskingEveryTimeDoesStepByStep)
{
    const Course& c = GetParam();
    CourseWorld remembering(c, true);
    CourseWorld asking(c, false);
    std::size_t remembered = 0;
    std::size_t answers = 0;
    for (int s = 0; s < c.steps; ++s) {
        remembering.between(s);
        asking.between(s);
        remembering.world.step(c.seconds);
        asking.world.step(c.seconds);
        ASSERT_EQ(targetsOf(remembering.world), targetsOf(asking.world)) << "the targets part in step " << s + 1;
        ASSERT_EQ(snapshot(remembering.world), snapshot(asking.world)) << "the worlds part in step " << s + 1;
        remembered += remembering.world.targetsRemembered();
        answers += 2 * remembering.world.ladybugCount();
    }
    // The comparison went through generation ends and the memory answered much of it.
    EXPECT_GE(remembering.world.generation(), 2);
    EXPECT_GT(remembered, answers / 4) << remembered << " of " << answers;
}

INSTANTIATE_TEST_SUITE_P(TargetMemory, TargetMemoryOnACourse,
    testing::Values(Course{"the default world", 5, 20, 0, false, 1.0f / 30.0f, 1500, 1, FieldIndex::Use::Automatic},
        Course{"hazards and respawning food", 30, 40, 8, true, 1.0f / 30.0f, 2000, 1, FieldIndex::Use::Automatic},
        Course{"crowded, on the grid", 200, 200, 40, false, 1.0f / 30.0f, 800, 1, FieldIndex::Use::Always},
        Course{"crowded and respawning, on two threads", 150, 300, 30, true, 1.0f / 30.0f, 600, 2,
            FieldIndex::Use::Always},
        Course{"the longest steps, at 16 times", 60, 60, 10, false, 0.1f, 600, 1, FieldIndex::Use::Automatic}));
