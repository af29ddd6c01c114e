#include "actors/Geometry.hpp"
#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"
#include "support/WithoutRootsFilePrivileges.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TimeCase {
    int speed;
    float seconds;
    float dt;
};

void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << "speed " << c.speed << ", " << c.seconds << " s";
}

class WorldStepTime : public testing::TestWithParam<TimeCase> {};

TEST_P(WorldStepTime, ActorsAreUpdatedWithTheSecondsTimesTheSpeed)
{
    const TimeCase& c = GetParam();
    TestWorld world;
    world.speed = c.speed;
    RecordingActor& recorder = addRecorder(world.sim);
    world.stepBy(c.seconds);
    ASSERT_EQ(recorder.updates.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.updates[0], c.dt);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WorldStepTime,
                         testing::Values(TimeCase{4, 1.0f / 60.0f, 1.0f / 15.0f}, TimeCase{1, 0.25f, 0.25f},
                                         TimeCase{16, 0.5f, 8.0f}, TimeCase{2, 0.0f, 0.0f}));

TEST(WorldStep, ALadybugMovesAsFarAsTheSpeededUpTimeStepTakesIt)
{
    // Two worlds alike but for the speed: the ladybug at speed 4 for 1/60 s lands where the one
    // at speed 1 lands for 1/15 s.
    sf::Vector2f ends[2];
    float headings[2];
    for (int run = 0; run < 2; ++run) {
        TestWorld world(7);
        Food& food = world.addFoodAt(1500.0f, 500.0f);
        SmartBug& bug = world.addBugAt(500.0f, 500.0f);
        bug.target = &food;
        world.speed = run == 0 ? 4 : 1;
        world.stepBy(run == 0 ? 1.0f / 60.0f : 4.0f / 60.0f);
        ends[run] = bug.position;
        headings[run] = bug.heading;
        EXPECT_TRUE(ends[run] != sf::Vector2f(500.0f, 500.0f) || headings[run] != 0.0f);
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(headings[0], headings[1]);
}

// A field with three food items and one ladybug sitting on the middle one, about to eat it.
class WorldStepEating : public testing::Test {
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

    TestWorld world;
    Food* far = nullptr;
    Food* eaten = nullptr;
    Food* other = nullptr;
    SmartBug* bug = nullptr;
};

TEST_F(WorldStepEating, EatenFoodIsHiddenInTheSameStepWithoutRespawning)
{
    world.stepBy(0.01f);
    EXPECT_TRUE(eaten->eaten);
    EXPECT_FALSE(eaten->visible);
    EXPECT_EQ(eaten->position, sf::Vector2f(600.0f, 500.0f));
    EXPECT_EQ(bug->target, other);
    EXPECT_EQ(world.sim.generation, 0);

    // It stays hidden and out of reach in the steps after.
    world.stepBy(0.01f);
    EXPECT_FALSE(eaten->visible);
    EXPECT_NE(bug->target, eaten);
}

TEST_F(WorldStepEating, EatenFoodIsPlacedAnewAndShownInTheSameStepWhenRespawning)
{
    world.sim.respawnFood = true;
    world.stepBy(0.01f);
    EXPECT_FALSE(eaten->eaten);
    EXPECT_TRUE(eaten->visible);
    const sf::Vector2f at = eaten->position;
    EXPECT_NE(at, sf::Vector2f(600.0f, 500.0f));
    EXPECT_GE(at.x, 192.0f);
    EXPECT_LE(at.x, 1727.0f);
    EXPECT_GE(at.y, 162.0f);
    EXPECT_LE(at.y, 917.0f);
    EXPECT_EQ(bug->target, world.sim.nearestFood(*bug));
}

TEST_F(WorldStepEating, FoodEatenWhileRespawnWasOffComesBackWhenItIsTurnedOn)
{
    world.stepBy(0.01f);
    ASSERT_FALSE(eaten->visible);
    world.sim.respawnFood = true;
    world.stepBy(0.0f);
    EXPECT_TRUE(eaten->visible);
    EXPECT_FALSE(eaten->eaten);
    EXPECT_NE(eaten->position, sf::Vector2f(600.0f, 500.0f));
}

TEST_F(WorldStepEating, TheGenerationEndsInTheStepThatEatsTheLastFood)
{
    far->eaten = true;
    far->visible = false;
    other->eaten = true;
    other->visible = false;
    world.stepBy(0.01f);
    EXPECT_EQ(world.sim.generation, 1);
    for (const Food* item : {far, eaten, other}) {
        EXPECT_TRUE(item->visible);
        EXPECT_FALSE(item->eaten);
    }
}

class WorldStepLastFood : public testing::TestWithParam<int> {};

TEST_P(WorldStepLastFood, ASingleUneatenItemAnywhereKeepsTheGenerationGoing)
{
    TestWorld world;
    std::vector<Food*> food{&world.addFoodAt(300.0f, 300.0f), &world.addFoodAt(900.0f, 700.0f),
                            &world.addFoodAt(1500.0f, 300.0f)};
    for (std::size_t i = 0; i < food.size(); ++i) {
        food[i]->eaten = static_cast<int>(i) != GetParam();
        food[i]->visible = !food[i]->eaten;
    }
    std::vector<SmartBug*> bugs{&world.addBugAt(1000.0f, 200.0f), &world.addBugAt(200.0f, 900.0f)};

    world.stepBy(0.0f);

    EXPECT_EQ(world.sim.generation, 0);
    for (const SmartBug* bug : bugs)
        EXPECT_EQ(bug->target, food[static_cast<std::size_t>(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Positions, WorldStepLastFood, testing::Values(0, 1, 2));

struct ClampCase {
    const char* name;
    sf::Vector2f from;
    sf::Vector2f to;
};

std::ostream& operator<<(std::ostream& out, const ClampCase& c)
{
    return out << c.name;
}

class WorldStepClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(WorldStepClamp, ALadybugOutsideTheWindowStopsAtItsEdge)
{
    const ClampCase& c = GetParam();
    TestWorld world(1, {800, 600});
    world.addFoodAt(400.0f, 300.0f);
    SmartBug& bug = world.addBugAt(c.from.x, c.from.y);
    world.stepBy(0.0f);
    EXPECT_EQ(bug.position, c.to);
    EXPECT_EQ(world.sim.generation, 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, WorldStepClamp,
                         testing::Values(ClampCase{"Left", {-5.0f, 250.0f}, {0.0f, 250.0f}},
                                         ClampCase{"Right", {803.0f, 250.0f}, {800.0f, 250.0f}},
                                         ClampCase{"Top", {250.0f, -5.0f}, {250.0f, 0.0f}},
                                         ClampCase{"Bottom", {250.0f, 603.0f}, {250.0f, 600.0f}},
                                         ClampCase{"Corner", {-0.5f, 600.5f}, {0.0f, 600.0f}},
                                         ClampCase{"OnTheEdges", {800.0f, 0.0f}, {800.0f, 0.0f}},
                                         ClampCase{"Inside", {10.0f, 590.0f}, {10.0f, 590.0f}}),
                         [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

TEST(WorldStep, AnExhaustedLadybugKeepsItsTargetAndPlace)
{
    TestWorld world(1, {800, 600});
    Food& farAway = world.addFoodAt(700.0f, 500.0f);
    Food& near = world.addFoodAt(150.0f, 150.0f);
    Hazard& hazard = world.addHazardAt(20.0f, 20.0f);
    SmartBug& exhausted = world.addBugAt(-5.0f, 90.0f, 0.0);
    exhausted.target = &farAway;
    SmartBug& drained = world.addBugAt(90.0f, 650.0f, -3.5);
    SmartBug& alive = world.addBugAt(400.0f, 300.0f);

    world.stepBy(0.0f);

    EXPECT_EQ(exhausted.target, &farAway);
    EXPECT_EQ(exhausted.hazard, nullptr);
    EXPECT_EQ(exhausted.position, sf::Vector2f(-5.0f, 90.0f));
    EXPECT_EQ(drained.target, nullptr);
    EXPECT_EQ(drained.position, sf::Vector2f(90.0f, 650.0f));
    EXPECT_EQ(alive.target, &near);
    EXPECT_EQ(alive.hazard, &hazard);
    EXPECT_EQ(world.sim.generation, 0);
}

TEST(WorldStep, ExhaustedLadybugsDoNotKeepTheGenerationGoing)
{
    TestWorld world(1, {800, 600});
    world.addFoodAt(400.0f, 300.0f);
    world.addBugAt(100.0f, 100.0f, 0.0);
    world.addBugAt(700.0f, 500.0f, -1.0);
    world.stepBy(0.0f);
    EXPECT_EQ(world.sim.generation, 1);
}

TEST(WorldStep, AWorldWithoutLadybugsNeverEndsAGeneration)
{
    TestWorld world;
    world.addFoodAt(400.0f, 300.0f).eaten = true;
    for (int i = 0; i < 5; ++i)
        world.stepBy(1.0f);
    EXPECT_EQ(world.sim.generation, 0);
}

TEST(WorldStep, TheLastHazardGoneLeavesLadybugsWithoutHazardFromTheNextStep)
{
    TestWorld world;
    world.addFoodAt(400.0f, 300.0f);
    Hazard& hazard = world.addHazardAt(1500.0f, 900.0f);
    SmartBug& bug = world.addBugAt(1000.0f, 500.0f);
    world.stepBy(0.0f);
    ASSERT_EQ(bug.hazard, &hazard);
    world.onLessHazards();
    world.stepBy(0.0f);
    EXPECT_EQ(bug.hazard, nullptr);
}

// An 800 × 600 world at its generation end: all four ladybugs out of energy.
class WorldGenerationEnd : public testing::Test {
protected:
    void SetUp() override
    {
        world.sim.ga.elitismRate = 0.2;
        world.sim.ga.mutationRate = 0.05;
        world.appDir = folder.dir();
        for (int i = 0; i < 5; ++i) {
            Food& item = world.addFoodAt(100.0f + 150.0f * static_cast<float>(i), 300.0f);
            item.eaten = i % 2 == 0;
            item.visible = !item.eaten;
        }
        for (int i = 0; i < 3; ++i) {
            const Hazard& hazard = world.addHazardAt(50.0f + 300.0f * static_cast<float>(i), 50.0f);
            hazardsBefore.push_back(hazard.position);
        }
        const double fitness[] = {0.5, 3.25, 2.0, 0.25};
        for (int i = 0; i < 4; ++i)
            world.addBugAt(100.0f + 200.0f * static_cast<float>(i), 500.0f, 0.0).fitness = fitness[i];
    }

    // Ends the generation in one step; what it printed on the console.
    std::string endGeneration()
    {
        world.clearConsole();
        world.stepBy(0.5f);
        return world.printedText();
    }

    TempFolder folder;
    TestWorld world{3, {800, 600}};
    std::vector<sf::Vector2f> hazardsBefore;
};

TEST_F(WorldGenerationEnd, EverythingStartsAfresh)
{
    std::vector<sf::Vector2f> foodBefore;
    for (ActorId id : world.sim.foodIds)
        foodBefore.push_back(world.sim.actors.find(id)->position);
    std::vector<sf::Vector2f> bugsBefore;
    for (ActorId id : world.sim.bugIds)
        bugsBefore.push_back(world.sim.actors.find(id)->position);

    endGeneration();

    EXPECT_EQ(world.sim.generation, 1);
    std::vector<sf::Vector2f> hazards;
    for (std::size_t i = 0; i < world.sim.hazardIds.size(); ++i) {
        const sf::Vector2f at = world.sim.actors.find(world.sim.hazardIds[i])->position;
        EXPECT_NE(at, hazardsBefore[i]);
        EXPECT_LT(at.x, 800.0f);
        EXPECT_LT(at.y, 600.0f);
        hazards.push_back(at);
    }
    // Every item comes back, eaten or not, at a new place in the area (80..719 × 90..509) away
    // from the hazards' new places.
    for (std::size_t i = 0; i < world.sim.foodIds.size(); ++i) {
        const auto& food = static_cast<const Food&>(*world.sim.actors.find(world.sim.foodIds[i]));
        EXPECT_TRUE(food.visible);
        EXPECT_FALSE(food.eaten);
        const sf::Vector2f at = food.position;
        EXPECT_NE(at, foodBefore[i]);
        EXPECT_TRUE(at.x >= 80.0f && at.x <= 719.0f && at.y >= 90.0f && at.y <= 509.0f) << at.x << "," << at.y;
        for (const sf::Vector2f& hazard : hazards)
            EXPECT_GT(distanceBetween(hazard, at), 100.0);
    }
    for (std::size_t i = 0; i < world.sim.bugIds.size(); ++i) {
        const auto& bug = static_cast<const SmartBug&>(*world.sim.actors.find(world.sim.bugIds[i]));
        EXPECT_EQ(bug.fitness, 1.0);
        EXPECT_EQ(bug.energy, 1000.0);
        ASSERT_NE(bug.target, nullptr);
        EXPECT_EQ(bug.target, world.sim.nearestFood(bug));
        const sf::Vector2f at = bug.position;
        EXPECT_NE(at, bugsBefore[i]);
        EXPECT_TRUE(at.x >= 80.0f && at.x <= 719.0f && at.y >= 90.0f && at.y <= 509.0f) << at.x << "," << at.y;
        const sf::Vector2f food = bug.target->position;
        EXPECT_GT(distanceBetween(food, at), 25.0);
    }
}

TEST_F(WorldGenerationEnd, OrdinaryGenerationsEndSilently)
{
    const std::string printed = endGeneration();
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_FALSE(world.lastReport().checkpoint);
}

TEST_F(WorldGenerationEnd, EveryFiftiethGenerationIsSavedAndReported)
{
    world.sim.generation = 49;
    const std::string printed = endGeneration();

    EXPECT_EQ(world.sim.generation, 50);
    // Fitness 0.5 + 3.25 + 2 + 0.25 over four ladybugs.
    EXPECT_EQ(printed,
              "---\nPopulation automatically saved on 'auto.txt' file.\nGeneration:50\nSize: 4\n"
              "Best fitness: 3.25\t\tAverage fitness: 1.5\n---");
    ASSERT_TRUE(world.lastReport().checkpoint);
    EXPECT_EQ(world.lastReport().checkpoint->bestFitness, 3.25);
    EXPECT_EQ(world.lastReport().checkpoint->averageFitness, 1.5);

    // The file holds the population about to live, in population order.
    std::ostringstream expected;
    expected << "Generations:\n50\nGenome length:\n65\n";
    for (std::size_t i = 0; i < world.sim.population.size(); ++i) {
        expected << "Chromosome: " << i << "\n";
        for (std::size_t g = 0; g < 65; ++g)
            expected << world.sim.population[i]->genes[g] << (g + 1 < 65 ? " " : "\n");
    }
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt"), expected.str());
}

TEST_F(WorldGenerationEnd, TheBestFitnessReportedIsNeverBelowOne)
{
    for (ActorId id : world.sim.bugIds)
        static_cast<SmartBug&>(*world.sim.actors.find(id)).fitness = 0.25;
    static_cast<SmartBug&>(*world.sim.actors.find(world.sim.bugIds[2])).fitness = 0.75;
    world.sim.generation = 99;
    const std::string printed = endGeneration();
    EXPECT_NE(printed.find("Generation:100\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Best fitness: 1\t\tAverage fitness: 0.375\n---"), std::string::npos) << printed;
    ASSERT_TRUE(world.lastReport().checkpoint);
    EXPECT_EQ(world.lastReport().checkpoint->bestFitness, 1.0);
}

// The program's folder, where the automatic save goes, made read-only (as an installed program's
// folder is to its users), with root's privileges over it dropped while the generations end. The
// writer's other failures are its own table's (tests/persistence/AtomicFile).
class WorldGenerationEndInAReadOnlyFolder : public WorldGenerationEnd {
protected:
    void SetUp() override
    {
        WorldGenerationEnd::SetUp();
        makeReadOnly();
    }

    void makeReadOnly()
    {
        // Everyone may read and enter the folder (without root's privileges a test keeps root's
        // group), so that only the missing right to write stops them.
        namespace fs = std::filesystem;
        fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }

    void TearDown() override { std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all); }

    // Ends the generation in one step without root's privileges; what it printed on the console.
    std::string endGenerationUnprivileged()
    {
        WithoutRootsFilePrivileges unprivileged;
        if (unprivileged.failed())
            return skipped;
        return endGeneration();
    }

    void emptyTheLadybugs()
    {
        for (ActorId id : world.sim.bugIds)
            world.sim.bug(id).energy = 0.0;
    }

    // The report of a checkpoint; the fitness figures are the first generation's, the later ones' 1.
    std::string reportOf(int generation, const std::string& firstLines) const
    {
        const char* const fitness = generation == 50 || generation == 150 ? "Best fitness: 3.25\t\tAverage fitness: 1.5"
                                                                           : "Best fitness: 1\t\tAverage fitness: 1";
        return "---\n" + firstLines + "\nGeneration:" + std::to_string(generation) + "\nSize: 4\n" + fitness + "\n---";
    }

    std::string failedLine() const
    {
        return "Could not save the population to '" + folder.dir() + "auto.txt': Permission denied";
    }

    static inline const std::string skipped = "(root's file-system privileges could not be dropped)";
};

TEST_F(WorldGenerationEndInAReadOnlyFolder, TheReportSaysTheSaveFailedAndTheRunGoesOn)
{
    world.running = true;
    world.sim.generation = 149;
    const std::string printed = endGenerationUnprivileged();
    if (printed == skipped)
        GTEST_SKIP() << "running as root without the right to change its file-system user id (setfsuid)";

    EXPECT_EQ(printed, reportOf(150, failedLine()));
    EXPECT_EQ(world.errorText(), "");
    // The window says so as well, for a user without a console.
    EXPECT_EQ(world.notice.text(), failedLine());
    EXPECT_TRUE(world.notice.isFailure());
    EXPECT_TRUE(world.notice.shownAt(world.uptime.getElapsedTime()));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "auto.txt"));
    EXPECT_TRUE(folder.entries().empty());

    // The run goes on: the new generation lives, ends, and the next checkpoint tries again.
    EXPECT_TRUE(world.running);
    EXPECT_EQ(world.sim.generation, 150);
    for (ActorId id : world.sim.bugIds)
        EXPECT_GT(world.sim.bug(id).energy, 0.0);
    emptyTheLadybugs();
    EXPECT_EQ(endGenerationUnprivileged(), "") << "no report between checkpoints";
    EXPECT_EQ(world.sim.generation, 151);
    world.sim.generation = 199;
    emptyTheLadybugs();
    EXPECT_EQ(endGenerationUnprivileged(), reportOf(200, failedLine()));

    // Once the folder may be written again, the next checkpoint's save is made.
    std::filesystem::permissions(folder.path, std::filesystem::perms::all);
    world.sim.generation = 249;
    emptyTheLadybugs();
    EXPECT_EQ(endGenerationUnprivileged(), reportOf(250, "Population automatically saved on 'auto.txt' file."));
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt").rfind("Generations:\n250\n", 0), 0u);
}

TEST_F(WorldGenerationEndInAReadOnlyFolder, AnEarlierSessionsSaveThatCannotBeKeptIsSaidInTheWindowAndStays)
{
    std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all);
    std::ofstream(folder.path / "auto.txt") << "the long run\n";
    makeReadOnly();
    world.sim.generation = 49;
    const std::string printed = endGenerationUnprivileged();
    if (printed == skipped)
        GTEST_SKIP() << "running as root without the right to change its file-system user id (setfsuid)";

    const std::string notKept = "Could not keep the previous session's automatic save as '" + folder.dir() +
        "auto-previous.txt': Permission denied";
    EXPECT_EQ(printed, reportOf(50, failedLine() + "\n" + notKept));
    EXPECT_EQ(world.notice.text(), failedLine() + "\n" + notKept);
    EXPECT_TRUE(world.notice.isFailure());
    EXPECT_TRUE(world.notice.shownAt(world.uptime.getElapsedTime()));
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt"), "the long run\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "auto-previous.txt"));
    EXPECT_EQ(world.sim.generation, 50);
}

TEST_F(WorldGenerationEnd, EliteOnlyRecoloursTheNewGeneration)
{
    world.hideNonElite = true;
    for (ActorId id : world.sim.bugIds)
        world.sim.bug(id).faint = false;
    endGeneration();
    // Four ladybugs at 0.2 keep an elite of 0: all faint.
    for (ActorId id : world.sim.bugIds) {
        EXPECT_TRUE(world.sim.bug(id).faint) << "ladybug " << id;
        EXPECT_EQ(world.actorPainter.spriteOf(world.sim.bug(id)).getColor(), sf::Color(255, 255, 255, 51));
    }
}

TEST_F(WorldGenerationEnd, TheEliteKeepTheirGenesAndStandFirst)
{
    // Ten ladybugs at 0.2: the two fittest are kept as they are.
    for (int i = 0; i < 6; ++i)
        world.addBugAt(50.0f * static_cast<float>(i), 550.0f, 0.0).fitness = 0.1;
    const std::vector<double> fittest = Simulation::bugOf(world.sim.population[1]).genes;
    const std::vector<double> second = Simulation::bugOf(world.sim.population[2]).genes;
    endGeneration();
    const std::set<std::vector<double>> elite{world.sim.population[0]->genes, world.sim.population[1]->genes};
    EXPECT_EQ(elite, (std::set<std::vector<double>>{fittest, second}));
}

TEST(WorldConsoleReport, TheMainLoopsStepPrintsTheAutomaticSavesReport)
{
    TempFolder folder;
    TestWorld world;
    world.appDir = folder.dir();
    world.addFoodAt(500.0f, 500.0f);
    world.addBugAt(300.0f, 300.0f, 0.0);
    world.addBugAt(700.0f, 300.0f, 0.0);
    world.sim.generation = 49;

    world.step();
    const std::string printed = world.printedText();
    EXPECT_EQ(printed.rfind("---\nPopulation automatically saved on 'auto.txt' file.\nGeneration:50\nSize: 2\n", 0), 0u)
        << printed;
    EXPECT_TRUE(std::filesystem::exists(folder.dir() + "auto.txt"));
}

}

namespace {

// The program's folder holds an earlier session's automatic save (and one kept before it).
class WorldAutoSaveOfAnEarlierSession : public WorldGenerationEnd {
protected:
    void SetUp() override
    {
        WorldGenerationEnd::SetUp();
        std::ofstream(folder.path / "auto.txt") << "the long run\n";
        std::ofstream(folder.path / "auto-previous.txt") << "an older run\n";
        world.sim.generation = 49;
    }

    std::string kept() const { return "The previous session's automatic save is kept as '" + folder.dir() + "auto-previous.txt'."; }
};

}

TEST_F(WorldAutoSaveOfAnEarlierSession, IsKeptBesideBeforeTheFirstSaveAndTheReportSaysSo)
{
    const std::string printed = endGeneration();
    EXPECT_EQ(printed, "---\nPopulation automatically saved on 'auto.txt' file.\n" + kept() +
                           "\nGeneration:50\nSize: 4\nBest fitness: 3.25\t\tAverage fitness: 1.5\n---");
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto-previous.txt"), "the long run\n");
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt").rfind("Generations:\n50\n", 0), 0u);
    EXPECT_EQ(world.notice.text(), kept());
    EXPECT_FALSE(world.notice.isFailure());
}

TEST_F(WorldAutoSaveOfAnEarlierSession, OnlyTheSessionsFirstSaveMovesIt)
{
    endGeneration();
    world.sim.generation = 99;
    for (ActorId id : world.sim.bugIds)
        world.sim.bug(id).energy = 0.0;
    const std::string printed = endGeneration();
    EXPECT_EQ(printed.find("kept as"), std::string::npos) << printed;
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto-previous.txt"), "the long run\n");
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt").rfind("Generations:\n100\n", 0), 0u);
}

TEST_F(WorldGenerationEnd, WithoutAnEarlierAutomaticSaveNothingIsKeptOrSaid)
{
    world.sim.generation = 49;
    const std::string printed = endGeneration();
    EXPECT_EQ(printed.find("kept as"), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(folder.path / "auto-previous.txt"));
}
