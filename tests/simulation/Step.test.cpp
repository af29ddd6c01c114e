/*
 * Sets up small fields by hand, runs one or a few steps and looks at what a step does to food,
 * ladybugs, hazards and the generation count. Steps of zero seconds are used where movement would
 * blur the result, since targets, the field's edges and the end of a generation are still handled.
 * A generation ends when no food is left, when no ladybug has energy or when an end was asked for,
 * but not in a field without ladybugs. The last fixture starts at such an end and checks the fresh
 * start, the checkpoints and the elite.
 */
#include "simulation/Simulation.hpp"

#include "actors/Geometry.hpp"
#include "support/AppTesting.hpp"
#include "support/GenerationEndField.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

namespace {

// A field with three food items and one ladybug sitting on the middle one, about to eat it.
class StepEating : public testing::Test {
protected:
    void SetUp() override
    {
        far = &world.addFoodAt(1600.0f, 800.0f);
        eaten = &world.addFoodAt(600.0f, 500.0f);
        other = &world.addFoodAt(300.0f, 300.0f);
        bug = &world.addBugAt(610.0f, 500.0f);
        bug->target = eaten;
        // Ladybugs come in pairs; this one has no energy and takes no part.
        world.addBugAt(100.0f, 900.0f, 0.0);
    }

    TestSimulation world;
    Food* far = nullptr;
    Food* eaten = nullptr;
    Food* other = nullptr;
    SmartBug* bug = nullptr;
};

} // namespace

TEST_F(StepEating, EatenFoodIsHiddenInTheSameStepWithoutRespawning)
{
    world.step(0.01f);
    EXPECT_TRUE(eaten->eaten);
    EXPECT_FALSE(eaten->visible);
    EXPECT_EQ(eaten->position, sf::Vector2f(600.0f, 500.0f));
    // The new target is chosen in the same step: other is about 369 px from the ladybug and far
    // about 1034 px.
    EXPECT_EQ(bug->target, other);
    EXPECT_EQ(world.generation(), 0);

    // It stays hidden and out of reach in the steps after.
    world.step(0.01f);
    EXPECT_FALSE(eaten->visible);
    EXPECT_NE(bug->target, eaten);
}

TEST_F(StepEating, EatenFoodIsPlacedAnewAndShownInTheSameStepWhenRespawning)
{
    world.setRespawnFood(true);
    world.step(0.01f);
    EXPECT_FALSE(eaten->eaten);
    EXPECT_TRUE(eaten->visible);
    const sf::Vector2f at = eaten->position;
    EXPECT_NE(at, sf::Vector2f(600.0f, 500.0f));
    // The area for new places leaves a tenth of the 1920 px width free at each side and 15 % of
    // the 1080 px height at top and bottom. That gives 192 to 1728 and 162 to 918, with each upper
    // end one less.
    EXPECT_GE(at.x, 192.0f);
    EXPECT_LE(at.x, 1727.0f);
    EXPECT_GE(at.y, 162.0f);
    EXPECT_LE(at.y, 917.0f);
    EXPECT_EQ(bug->target, world.nearestFood(bug->position));
}

TEST_F(StepEating, FoodEatenWhileRespawnWasOffComesBackWhenItIsTurnedOn)
{
    world.step(0.01f);
    ASSERT_FALSE(eaten->visible);
    world.setRespawnFood(true);
    // A step of no length is enough: items eaten earlier are placed anew, not just those eaten in
    // this step.
    world.step(0.0f);
    EXPECT_TRUE(eaten->visible);
    EXPECT_FALSE(eaten->eaten);
    EXPECT_NE(eaten->position, sf::Vector2f(600.0f, 500.0f));
}

TEST_F(StepEating, TheGenerationEndsInTheStepThatEatsTheLastFood)
{
    // Leaves the middle item as the only one uneaten, so eating it ends the generation; all three
    // are then shown again for the next.
    far->eaten = true;
    far->visible = false;
    other->eaten = true;
    other->visible = false;
    world.step(0.01f);
    EXPECT_EQ(world.generation(), 1);
    for (const Food* item : {far, eaten, other}) {
        EXPECT_TRUE(item->visible);
        EXPECT_FALSE(item->eaten);
    }
}

namespace {

class StepLastFood : public testing::TestWithParam<int> {};

} // namespace

TEST_P(StepLastFood, ASingleUneatenItemAnywhereKeepsTheGenerationGoing)
{
    TestSimulation world;
    std::vector<Food*> food{&world.addFoodAt(300.0f, 300.0f), &world.addFoodAt(900.0f, 700.0f),
                            &world.addFoodAt(1500.0f, 300.0f)};
    for (std::size_t i = 0; i < food.size(); ++i) {
        // Just the item whose index is the parameter stays uneaten. Trying first, middle and last
        // catches a search that stops too early or starts too late.
        food[i]->eaten = static_cast<int>(i) != GetParam();
        food[i]->visible = !food[i]->eaten;
    }
    std::vector<SmartBug*> bugs{&world.addBugAt(1000.0f, 200.0f), &world.addBugAt(200.0f, 900.0f)};

    world.step(0.0f);

    EXPECT_EQ(world.generation(), 0);
    for (const SmartBug* bug : bugs)
        EXPECT_EQ(bug->target, food[static_cast<std::size_t>(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Positions, StepLastFood, testing::Values(0, 1, 2));

namespace {

struct ClampCase {
    const char* name;
    sf::Vector2f from;
    sf::Vector2f to;
};

std::ostream& operator<<(std::ostream& out, const ClampCase& c)
{
    return out << c.name;
}

class StepClamp : public testing::TestWithParam<ClampCase> {};

} // namespace

TEST_P(StepClamp, ALadybugOutsideTheFieldStopsAtItsEdge)
{
    const ClampCase& c = GetParam();
    TestSimulation world(1, {800, 600});
    world.addFoodAt(400.0f, 300.0f);
    SmartBug& bug = world.addBugAt(c.from.x, c.from.y);
    world.step(0.0f);
    EXPECT_EQ(bug.position, c.to);
    EXPECT_EQ(world.generation(), 0);
}

// The edges belong to the field: 800 stays 800, while 803 comes back to 800. The corner is outside
// on both axes, and each is clamped by itself.
INSTANTIATE_TEST_SUITE_P(Edges, StepClamp,
                         testing::Values(ClampCase{"Left", {-5.0f, 250.0f}, {0.0f, 250.0f}},
                                         ClampCase{"Right", {803.0f, 250.0f}, {800.0f, 250.0f}},
                                         ClampCase{"Top", {250.0f, -5.0f}, {250.0f, 0.0f}},
                                         ClampCase{"Bottom", {250.0f, 603.0f}, {250.0f, 600.0f}},
                                         ClampCase{"Corner", {-0.5f, 600.5f}, {0.0f, 600.0f}},
                                         ClampCase{"OnTheEdges", {800.0f, 0.0f}, {800.0f, 0.0f}},
                                         ClampCase{"Inside", {10.0f, 590.0f}, {10.0f, 590.0f}}),
                         [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

TEST(Step, AResizedFieldStopsLadybugsAtItsNewEdge)
{
    TestSimulation world(1, {800, 600});
    world.addFoodAt(200.0f, 200.0f);
    SmartBug& bug = world.addBugAt(700.0f, 500.0f);
    world.setFieldSize({640, 480});
    EXPECT_EQ(world.fieldSize(), sf::Vector2u(640, 480));
    EXPECT_EQ(bug.position, sf::Vector2f(700.0f, 500.0f)) << "nothing moves before the step";
    world.step(0.0f);
    EXPECT_EQ(bug.position, sf::Vector2f(640.0f, 480.0f));
}

TEST(Step, AnExhaustedLadybugKeepsItsTargetAndPlace)
{
    TestSimulation world(1, {800, 600});
    Food& farAway = world.addFoodAt(700.0f, 500.0f);
    Food& near = world.addFoodAt(150.0f, 150.0f);
    Hazard& hazard = world.addHazardAt(20.0f, 20.0f);
    // Both ladybugs without energy stand outside the field, this one at x = -5 and the other at y
    // = 650, so a clamp applied to them would show. The near food is also closer to this one than
    // its target is, so a new choice would show too.
    SmartBug& exhausted = world.addBugAt(-5.0f, 90.0f, 0.0);
    exhausted.target = &farAway;
    SmartBug& drained = world.addBugAt(90.0f, 650.0f, -3.5);
    SmartBug& alive = world.addBugAt(400.0f, 300.0f);

    world.step(0.0f);

    EXPECT_EQ(exhausted.target, &farAway);
    EXPECT_EQ(exhausted.hazard, nullptr);
    EXPECT_EQ(exhausted.position, sf::Vector2f(-5.0f, 90.0f));
    EXPECT_EQ(drained.target, nullptr);
    EXPECT_EQ(drained.position, sf::Vector2f(90.0f, 650.0f));
    EXPECT_EQ(alive.target, &near);
    EXPECT_EQ(alive.hazard, &hazard);
    EXPECT_EQ(world.generation(), 0);
}

TEST(Step, ExhaustedLadybugsDoNotKeepTheGenerationGoing)
{
    TestSimulation world(1, {800, 600});
    world.addFoodAt(400.0f, 300.0f);
    // Energy of exactly 0 and energy below it both count as exhausted, and the uneaten food does
    // not delay the end.
    world.addBugAt(100.0f, 100.0f, 0.0);
    world.addBugAt(700.0f, 500.0f, -1.0);
    world.step(0.0f);
    EXPECT_EQ(world.generation(), 1);
}

TEST(Step, AWorldWithoutLadybugsNeverEndsAGeneration)
{
    TestSimulation world;
    world.addFoodAt(400.0f, 300.0f).eaten = true;
    world.endGenerationAtNextStep();
    for (int i = 0; i < 5; ++i)
        world.step(1.0f);
    EXPECT_EQ(world.generation(), 0);
}

TEST(Step, AGenerationEndAskedForEndsItAtTheNextStepOnly)
{
    TestSimulation world;
    world.addFoodAt(400.0f, 300.0f);
    world.addBugAt(100.0f, 100.0f);
    world.addBugAt(700.0f, 500.0f);
    world.step(0.0f);
    ASSERT_EQ(world.generation(), 0) << "with food to aim at, the generation goes on";
    world.endGenerationAtNextStep();
    EXPECT_TRUE(world.step(0.0f).generationEnd);
    EXPECT_EQ(world.generation(), 1);
    // The request is used up by the step that honours it; another end needs a new request.
    EXPECT_FALSE(world.step(0.0f).generationEnd);
    EXPECT_EQ(world.generation(), 1);
}

TEST(Step, TheLastHazardGoneLeavesLadybugsWithoutHazardFromTheNextStep)
{
    TestSimulation world;
    world.addFoodAt(400.0f, 300.0f);
    Hazard& hazard = world.addHazardAt(1500.0f, 900.0f);
    SmartBug& bug = world.addBugAt(1000.0f, 500.0f);
    world.step(0.0f);
    ASSERT_EQ(bug.hazard, &hazard);
    // The ladybug took its pointer to the hazard in an earlier step, so the next step has to set
    // it to null.
    world.removeHazard();
    world.step(0.0f);
    EXPECT_EQ(bug.hazard, nullptr);
}

TEST(Step, ActorsOfOtherKindsUpdateInTheirTurnWithTheStepsSeconds)
{
    TestSimulation world;
    RecordingActor& recorder = addRecorder(world);
    world.step(0.25f);
    world.step(0.0f);
    EXPECT_EQ(recorder.updates, (std::vector<float>{0.25f, 0.0f}));
}

namespace {

// An 800 × 600 field at its generation end: all four ladybugs out of energy.
class StepGenerationEnd : public testing::Test {
protected:
    void SetUp() override { bugs = fillGenerationEnd(world, hazardsBefore); }

    TestSimulation world{3, {800, 600}};
    std::vector<sf::Vector2f> hazardsBefore;
    std::vector<SmartBug*> bugs;
};

} // namespace

TEST_F(StepGenerationEnd, EverythingStartsAfresh)
{
    std::vector<sf::Vector2f> foodBefore;
    // The places are noted in the order of forEachFood, and the loop after the step pairs them by
    // the counter i, so that order must not change in between.
    world.forEachFood([&](const Food& food) { foodBefore.push_back(food.position); });
    std::vector<sf::Vector2f> bugsBefore;
    world.forEachBug([&](const SmartBug& bug) { bugsBefore.push_back(bug.position); });

    const StepReport& report = world.step(0.5f);

    ASSERT_TRUE(report.generationEnd);
    EXPECT_EQ(report.generationEnd->generation, 0);
    EXPECT_FALSE(report.checkpoint) << "only every 50th generation";
    EXPECT_EQ(world.generation(), 1);
    std::vector<sf::Vector2f> hazards;
    std::size_t i = 0;
    world.forEachHazard([&](const Hazard& hazard) {
        const sf::Vector2f at = hazard.position;
        EXPECT_NE(at, hazardsBefore[i++]);
        EXPECT_LT(at.x, 800.0f);
        EXPECT_LT(at.y, 600.0f);
        hazards.push_back(at);
    });
    // Every item comes back, eaten or not, at a new place in the area (80..719 × 90..509) away
    // from the hazards' new places.
    i = 0;
    world.forEachFood([&](const Food& food) {
        EXPECT_TRUE(food.visible);
        EXPECT_FALSE(food.eaten);
        const sf::Vector2f at = food.position;
        EXPECT_NE(at, foodBefore[i++]);
        EXPECT_TRUE(at.x >= 80.0f && at.x <= 719.0f && at.y >= 90.0f && at.y <= 509.0f) << at.x << "," << at.y;
        for (const sf::Vector2f& hazard : hazards)
            EXPECT_GT(distanceBetween(hazard, at), 100.0);
    });
    i = 0;
    world.forEachBug([&](const SmartBug& bug) {
        EXPECT_EQ(bug.fitness, 1.0);
        // Full energy and a fitness of exactly 1 after a step of half a second: the step that ends
        // a generation takes nothing from the next.
        EXPECT_EQ(bug.energy, 1000.0);
        ASSERT_NE(bug.target, nullptr);
        EXPECT_EQ(bug.target, world.nearestFood(bug.position));
        const sf::Vector2f at = bug.position;
        EXPECT_NE(at, bugsBefore[i++]);
        EXPECT_TRUE(at.x >= 80.0f && at.x <= 719.0f && at.y >= 90.0f && at.y <= 509.0f) << at.x << "," << at.y;
        // The target is the nearest item, so no visible food at all lies within 25 px of a
        // ladybug's new place.
        EXPECT_GT(distanceBetween(bug.target->position, at), 25.0);
    });
}

TEST_F(StepGenerationEnd, EveryFiftiethGenerationCallsForACheckpointWhoseBestIsNeverBelowOne)
{
    // The step ends generation 49 and makes the count 50, which is the number the checkpoint
    // carries.
    atGeneration(world, 49);
    const StepReport& fiftieth = world.step(0.5f);
    ASSERT_TRUE(fiftieth.checkpoint);
    EXPECT_EQ(fiftieth.checkpoint->generation, 50);
    EXPECT_EQ(fiftieth.checkpoint->size, 4u);
    // Fitness 0.5 + 3.25 + 2 + 0.25 over four ladybugs.
    EXPECT_EQ(fiftieth.checkpoint->bestFitness, 3.25);
    EXPECT_EQ(fiftieth.checkpoint->averageFitness, 1.5);

    for (SmartBug* bug : bugs) {
        // The step above gave these same ladybugs new energy, so they are drained again to bring
        // on the next end.
        bug->energy = 0.0;
        bug->fitness = 0.25;
    }
    bugs[2]->fitness = 0.75;
    atGeneration(world, 99);
    const StepReport& hundredth = world.step(0.5f);
    ASSERT_TRUE(hundredth.checkpoint);
    EXPECT_EQ(hundredth.checkpoint->generation, 100);
    // The best fitness present is 0.75, but the reported best does not go below 1. The average is
    // not raised: (3 × 0.25 + 0.75) / 4 = 0.375.
    EXPECT_EQ(hundredth.checkpoint->bestFitness, 1.0);
    EXPECT_EQ(hundredth.checkpoint->averageFitness, 0.375);
}

TEST_F(StepGenerationEnd, TheEliteKeepTheirGenesAndStandFirst)
{
    // Ten ladybugs at 0.2: the two fittest are kept as they are.
    for (int i = 0; i < 6; ++i)
        world.addBugAt(50.0f * static_cast<float>(i), 550.0f, 0.0).fitness = 0.1;
    // Copied before the step, since breeding changes the genes that the ladybugs hold. The fitness
    // of these two, 3.25 and 2, is far above the 0.1 of the six added ones.
    const std::vector<double> fittest = bugs[1]->genes;
    const std::vector<double> second = bugs[2]->genes;
    world.step(0.5f);
    // Compared as sets, because the test does not ask which of the two elite stands first. A share
    // of 0.2 of ten gives the two.
    const std::set<std::vector<double>> elite{world.population()[0].genes, world.population()[1].genes};
    EXPECT_EQ(elite, (std::set<std::vector<double>>{fittest, second}));
    EXPECT_EQ(world.eliteSize(), 2u);
}
