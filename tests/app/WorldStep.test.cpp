#include "actors/Geometry.hpp"
#include "app/World.hpp"
#include "persistence/AutoSaveHistory.hpp"
#include "platform/RealLoopClock.hpp"

#include "support/AppTesting.hpp"
#include "support/GenerationEndField.hpp"
#include "support/TestWorld.hpp"
#include "support/WithoutRootsFilePrivileges.hpp"

#include <gtest/gtest.h>

#include <utime.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

/// When an earlier session last wrote its automatic save.
constexpr std::time_t earlier = 1800000000;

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

// An 800 × 600 world at its generation end: all four ladybugs out of energy.
class WorldGenerationEnd : public testing::Test {
protected:
    void SetUp() override
    {
        world.appDir = folder.dir();
        bugs = fillGenerationEnd(world.sim, hazardsBefore);
    }

    // Ends the generation in one step and waits for the automatic save, if any; what it printed
    // on the console.
    std::string endGeneration()
    {
        world.clearConsole();
        world.stepBy(0.5f);
        world.finishSaves();
        return world.printedText();
    }

    TempFolder folder;
    TestWorld world{3, {800, 600}};
    std::vector<sf::Vector2f> hazardsBefore;
    std::vector<SmartBug*> bugs;
};

TEST_F(WorldGenerationEnd, OrdinaryGenerationsEndSilently)
{
    const std::string printed = endGeneration();
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_FALSE(world.lastReport().checkpoint);
}

TEST_F(WorldGenerationEnd, EveryFiftiethGenerationIsSavedAndReported)
{
    atGeneration(world.sim, 49);
    const std::string printed = endGeneration();

    EXPECT_EQ(world.sim.generation(), 50);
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
    for (std::size_t i = 0; i < world.sim.population().size(); ++i) {
        expected << "Chromosome: " << i << "\n";
        for (std::size_t g = 0; g < 65; ++g)
            expected << world.sim.population()[i].genes[g] << (g + 1 < 65 ? " " : "\n");
    }
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt"), expected.str());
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
        for (SmartBug* bug : bugs)
            bug->energy = 0.0;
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
    atGeneration(world.sim, 149);
    const std::string printed = endGenerationUnprivileged();
    if (printed == skipped)
        GTEST_SKIP() << "running as root without the right to change its file-system user id (setfsuid)";

    EXPECT_EQ(printed, reportOf(150, failedLine()));
    EXPECT_EQ(world.errorText(), "");
    // The window says so as well, for a user without a console.
    EXPECT_EQ(world.panels().notice().text(), failedLine());
    EXPECT_TRUE(world.panels().notice().isFailure());
    EXPECT_TRUE(world.panels().notice().shownAt(world.uptime.getElapsedTime()));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "auto.txt"));
    EXPECT_TRUE(folder.entries().empty());

    // The run goes on: the new generation lives, ends, and the next checkpoint tries again.
    EXPECT_TRUE(world.running);
    EXPECT_EQ(world.sim.generation(), 150);
    world.sim.forEachBug([](const SmartBug& bug) { EXPECT_GT(bug.energy, 0.0); });
    emptyTheLadybugs();
    EXPECT_EQ(endGenerationUnprivileged(), "") << "no report between checkpoints";
    EXPECT_EQ(world.sim.generation(), 151);
    atGeneration(world.sim, 199);
    emptyTheLadybugs();
    EXPECT_EQ(endGenerationUnprivileged(), reportOf(200, failedLine()));

    // Once the folder may be written again, the next checkpoint's save is made.
    std::filesystem::permissions(folder.path, std::filesystem::perms::all);
    atGeneration(world.sim, 249);
    emptyTheLadybugs();
    EXPECT_EQ(endGenerationUnprivileged(), reportOf(250, "Population automatically saved on 'auto.txt' file."));
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt").rfind("Generations:\n250\n", 0), 0u);
}

TEST_F(WorldGenerationEndInAReadOnlyFolder, AnEarlierSessionsSaveThatCannotBeKeptIsSaidInTheWindowAndStays)
{
    std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all);
    std::ofstream(folder.path / "auto.txt") << "the long run\n";
    const utimbuf written{earlier, earlier};
    ASSERT_EQ(::utime((folder.path / "auto.txt").c_str(), &written), 0);
    makeReadOnly();
    atGeneration(world.sim, 49);
    const std::string printed = endGenerationUnprivileged();
    if (printed == skipped)
        GTEST_SKIP() << "running as root without the right to change its file-system user id (setfsuid)";

    const std::string notKept = "Could not keep the previous session's automatic save as '" + folder.dir() +
        "autosaves/" + AutoSaveHistory::nameOf(earlier) + "': Permission denied";
    EXPECT_EQ(printed, reportOf(50, failedLine() + "\n" + notKept));
    EXPECT_EQ(world.panels().notice().text(), failedLine() + "\n" + notKept);
    EXPECT_TRUE(world.panels().notice().isFailure());
    EXPECT_TRUE(world.panels().notice().shownAt(world.uptime.getElapsedTime()));
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt"), "the long run\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "autosaves"));
    EXPECT_EQ(world.sim.generation(), 50);
}

TEST_F(WorldGenerationEnd, TheAutomaticSaveHoldsTheCheckpointsPopulationAndIsReportedOnceWritten)
{
    atGeneration(world.sim, 49);
    world.clearConsole();
    world.stepBy(0.5f);
    std::ostringstream expected;
    ASSERT_TRUE(world.sim.writePopulation(expected));
    // The save is written on the writer's thread; its report waits for the main loop to ask.
    EXPECT_EQ(world.printedText(), "");

    // The genes change while the file may still be being written: it holds the checkpoint's.
    for (SmartBug* bug : bugs)
        std::fill(bug->genes.begin(), bug->genes.end(), 0.25);
    world.finishSaves();
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt"), expected.str());
    EXPECT_EQ(world.printedText(), "---\nPopulation automatically saved on 'auto.txt' file.\nGeneration:50\nSize: 4\n"
                                   "Best fitness: 3.25\t\tAverage fitness: 1.5\n---");
}

TEST_F(WorldGenerationEnd, EliteOnlyRecoloursTheNewGeneration)
{
    world.hideNonElite = true;
    world.sim.forEachBug([](const SmartBug& bug) { ASSERT_FALSE(bug.faint); });
    endGeneration();
    // Four ladybugs at 0.2 keep an elite of 0: all faint.
    world.sim.forEachBug([&world = world](const SmartBug& bug) {
        EXPECT_TRUE(bug.faint) << "ladybug " << bug.id;
        EXPECT_EQ(world.fieldView().actorPainter().spriteOf(bug).getColor(), sf::Color(255, 255, 255, 51));
    });
}

/// Has the next step of `world` end generation 49, that of an automatic save into `folder`: one
/// food item, two ladybugs out of energy.
void atACheckpoint(TestWorld& world, const TempFolder& folder)
{
    world.appDir = folder.dir();
    world.addFoodAt(500.0f, 500.0f);
    world.addBugAt(300.0f, 300.0f, 0.0);
    world.addBugAt(700.0f, 300.0f, 0.0);
    atGeneration(world.sim, 49);
}

TEST(WorldConsoleReport, TheMainLoopsStepPrintsTheAutomaticSavesReport)
{
    TempFolder folder;
    TestWorld world;
    atACheckpoint(world, folder);

    world.step();
    world.finishSaves();
    const std::string printed = world.printedText();
    EXPECT_EQ(printed.rfind("---\nPopulation automatically saved on 'auto.txt' file.\nGeneration:50\nSize: 2\n", 0), 0u)
        << printed;
    EXPECT_TRUE(std::filesystem::exists(folder.dir() + "auto.txt"));
}


// Ends the main loop once its world has printed the automatic save's report, or after many turns.
class ReportWatcher : public Actor {
public:
    explicit ReportWatcher(TestWorld& world)
        : world(world)
    {
    }

    void update(float) override
    {
        ++turns;
        if (world.printedText().find("automatically saved") != std::string::npos || turns >= maxTurns)
            world.running = false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static constexpr int maxTurns = 20000;
    TestWorld& world;
    int turns = 0;
};

TEST(WorldConsoleReport, TheMainLoopReportsTheAutomaticSaveInATurnAfterItIsWritten)
{
    TempFolder folder;
    RealLoopClock machineTime;
    TestWorld world(seededStart(), {1920, 1080}, &machineTime);
    atACheckpoint(world, folder);
    auto watcher = std::make_unique<ReportWatcher>(world);
    const ReportWatcher& watching = *watcher;
    world.sim.addActor(std::move(watcher));
    world.ready = true;

    world.run();
    EXPECT_LT(watching.turns, ReportWatcher::maxTurns);
    EXPECT_EQ(world.printedText().rfind("---\nPopulation automatically saved on 'auto.txt' file.\nGeneration:50\n", 0), 0u)
        << world.printedText();
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt").rfind("Generations:\n50\n", 0), 0u);
}

TEST(WorldConsoleReport, AProgramThatEndsRightAfterACheckpointLeavesTheSaveWhole)
{
    TempFolder folder;
    std::ostringstream expected;
    {
        TestWorld world;
        atACheckpoint(world, folder);
        world.stepBy(0.1f);
        ASSERT_TRUE(world.lastReport().checkpoint);
        ASSERT_TRUE(world.sim.writePopulation(expected));
    }
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt"), expected.str());
}

}

namespace {

// The program's folder holds the automatic save of a session from before the history of
// sessions' saves began, written at `earlier`.
class WorldAutoSaveOfAnEarlierSession : public WorldGenerationEnd {
protected:
    void SetUp() override
    {
        WorldGenerationEnd::SetUp();
        std::ofstream(folder.path / "auto.txt") << "the long run\n";
        const utimbuf written{earlier, earlier};
        ASSERT_EQ(::utime((folder.path / "auto.txt").c_str(), &written), 0);
        atGeneration(world.sim, 49);
    }

    std::string keptPath() const { return folder.dir() + "autosaves/" + AutoSaveHistory::nameOf(earlier); }
    std::string kept() const { return "The previous session's automatic save is kept as '" + keptPath() + "'."; }
};

}

TEST_F(WorldAutoSaveOfAnEarlierSession, MovesIntoTheHistoryBeforeTheFirstSaveAndTheReportSaysSo)
{
    const std::string printed = endGeneration();
    EXPECT_EQ(printed, "---\nPopulation automatically saved on 'auto.txt' file.\n" + kept() +
                           "\nGeneration:50\nSize: 4\nBest fitness: 3.25\t\tAverage fitness: 1.5\n---");
    EXPECT_EQ(TempFolder::contentsOf(keptPath()), "the long run\n");
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "auto.txt").rfind("Generations:\n50\n", 0), 0u);
    EXPECT_EQ(world.panels().notice().text(), kept());
    EXPECT_FALSE(world.panels().notice().isFailure());
}

TEST_F(WorldAutoSaveOfAnEarlierSession, OnlyTheSessionsFirstSaveMovesItAndEachSaveIsKeptAsTheSessions)
{
    endGeneration();
    atGeneration(world.sim, 99);
    for (SmartBug* bug : bugs)
        bug->energy = 0.0;
    const std::string printed = endGeneration();
    EXPECT_EQ(printed.find("kept as"), std::string::npos) << printed;
    EXPECT_EQ(TempFolder::contentsOf(keptPath()), "the long run\n");
    const std::string newest = TempFolder::contentsOf(folder.path / "auto.txt");
    EXPECT_EQ(newest.rfind("Generations:\n100\n", 0), 0u);
    std::vector<std::string> sessions;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path / "autosaves"))
        if (entry.path() != keptPath())
            sessions.push_back(TempFolder::contentsOf(entry.path()));
    EXPECT_EQ(sessions, std::vector<std::string>{newest}) << "this session's file holds its newest save";
}

TEST_F(WorldGenerationEnd, WithoutAnEarlierAutomaticSaveNothingIsKeptOrSaid)
{
    atGeneration(world.sim, 49);
    const std::string printed = endGeneration();
    EXPECT_EQ(printed.find("kept as"), std::string::npos) << printed;
    EXPECT_EQ(world.panels().notice().text(), "");
}
