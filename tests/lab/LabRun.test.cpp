#include "lab/LabRun.hpp"

#include "app/World.hpp"
#include "lab/Receptors.hpp"
#include "support/AppTesting.hpp"
#include "support/LabProgram.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// A lab run in a temporary folder, with what it says caught.
class LabRunTest : public testing::Test {
protected:
    LabOptions options(int generations, std::uint32_t seed = 2024) const
    {
        LabOptions o;
        o.generations = generations;
        o.seed = seed;
        return o;
    }

    std::string file(const std::string& name) const { return folder.dir() + name; }

    /// Runs the lab as its program does, what it says caught in `out` and `err`.
    int run(const LabOptions& o)
    {
        std::ostringstream output;
        std::ostringstream errors;
        LabRun lab(o);
        const int status = lab.run(output, errors, false);
        out = output.str();
        err = errors.str();
        records = lab.records();
        return status;
    }

    TempFolder folder;
    std::string out;
    std::string err;
    std::vector<GenerationRecord> records;
};

/// The bytes of every ladybug's genes and place, and of the food's and hazards' places.
std::string layout(const Simulation& world)
{
    std::ostringstream text;
    text.precision(9);
    for (const auto& [id, actor] : world.actors().entries)
        text << id << ' ' << actor->position.x << ' ' << actor->position.y << '\n';
    for (const SmartBug& bug : world.population()) {
        for (const double gene : bug.genes)
            text << gene << ' ';
        text << '\n';
    }
    return text.str();
}

} // namespace

TEST_F(LabRunTest, TheSameSeedAndOptionsGiveTheSameBytes)
{
    std::string csv[3];
    std::string saved[3];
    for (int i = 0; i < 3; ++i) {
        LabOptions o = options(4, i < 2 ? 77 : 78);
        o.hazards = 3;
        o.food = 7;
        o.respawn = true;
        o.csv = file("run" + std::to_string(i) + ".csv");
        o.save = file("run" + std::to_string(i) + ".txt");
        ASSERT_EQ(run(o), LabRun::done) << err;
        csv[i] = TempFolder::contentsOf(o.csv);
        saved[i] = TempFolder::contentsOf(o.save);
    }
    EXPECT_EQ(lineCount(csv[0]), 5);
    EXPECT_EQ(csv[0], csv[1]);
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_NE(csv[0], csv[2]) << "another seed, another run";
    EXPECT_NE(saved[0], saved[2]);
}

// The fast maths are as deterministic as the program's own: a seeded run crowded enough to step
// on threads gives the same bytes on one thread and two, other bytes than without them, and a
// population that says what it was bred with.
TEST_F(LabRunTest, UnderTheFastMathsASeededRunIsTheSameToTheByteOnOneThreadAndTwo)
{
    std::string csv[3];
    std::string saved[3];
    for (int i = 0; i < 3; ++i) {
        LabOptions o = options(3, 4);
        o.ladybugs = 1100;
        o.food = 280;
        o.hazards = 28;
        o.fastMath = i < 2;
        o.threads = i == 1 ? 2 : 1;
        o.csv = file("run" + std::to_string(i) + ".csv");
        o.save = file("run" + std::to_string(i) + ".txt");
        ASSERT_EQ(run(o), LabRun::done) << err;
        csv[i] = TempFolder::contentsOf(o.csv);
        saved[i] = TempFolder::contentsOf(o.save);
    }
    EXPECT_EQ(lineCount(csv[0]), 4);
    EXPECT_EQ(csv[0], csv[1]);
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_NE(csv[0], csv[2]) << "the fast maths change the run";
    EXPECT_EQ(saved[0].rfind("Rules: --fast-math\nGenerations:\n", 0), 0u);
    EXPECT_EQ(saved[2].rfind("Generations:\n", 0), 0u);
}

TEST_F(LabRunTest, TheCsvHasAHeaderAndOneRowPerGeneration)
{
    LabOptions o = options(3);
    o.csv = file("stats.csv");
    ASSERT_EQ(run(o), LabRun::done) << err;
    const std::vector<std::string> lines = linesOf(TempFolder::contentsOf(o.csv));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
        "generation,population,best_fitness,average_fitness,food_eaten,simulated_seconds,pursuit_efficiency,"
        "hazard_exposure");
    ASSERT_EQ(records.size(), 3u);
    for (int g = 0; g < 3; ++g) {
        const std::string& line = lines[static_cast<std::size_t>(g) + 1];
        EXPECT_EQ(line.rfind(std::to_string(g) + ",20,", 0), 0u) << line;
        const GenerationRecord& r = records[static_cast<std::size_t>(g)];
        EXPECT_EQ(r.generation, g);
        EXPECT_GE(r.bestFitness, r.averageFitness);
        EXPECT_GT(r.simulatedSeconds, 0.0);
        // Without respawning, a generation ends when the five items are eaten or nobody can move.
        EXPECT_LE(r.foodEaten, 5);
        EXPECT_GE(r.pursuitEfficiency, -1.0);
        EXPECT_LE(r.pursuitEfficiency, 1.0);
        EXPECT_EQ(r.hazardExposure, 0.0) << "no hazards";
    }
    EXPECT_TRUE(err.empty()) << err;
}

TEST_F(LabRunTest, TheWorldIsFilledAsTheProgramFillsIt)
{
    std::string program;
    {
        TestWorld world(31);
        world.populate();
        program = layout(world.sim);
    }
    TestSimulation world(31);
    LabRun::populate(world, LabOptions());
    EXPECT_EQ(layout(world), program);

    TestSimulation crowded(31, {800, 600});
    LabOptions o;
    o.size = {800, 600};
    o.food = 8;
    o.ladybugs = 24;
    o.hazards = 3;
    LabRun::populate(crowded, o);
    EXPECT_EQ(crowded.fieldSize(), sf::Vector2u(800, 600));
    EXPECT_EQ(crowded.foodCount(), 8u);
    EXPECT_EQ(crowded.ladybugCount(), 24u);
    EXPECT_EQ(crowded.population().size(), 24u);
    ASSERT_EQ(crowded.hazardCount(), 3u);
    // As if the hazard button were pressed after the start: the hazards are the newest actors.
    EXPECT_GT(hazardIdsOf(crowded).front(), bugIdsOf(crowded).back());
}

TEST_F(LabRunTest, RespawnBringsEatenFoodBackElsewhere)
{
    for (const bool respawn : {false, true}) {
        SCOPED_TRACE(respawn ? "--respawn" : "without --respawn");
        TestWorld world(8, {480, 320});
        LabOptions o;
        o.size = {480, 320};
        o.respawn = respawn;
        LabRun::populate(world.sim, o);
        std::vector<sf::Vector2f> places;
        world.sim.forEachFood([&places](const Food& food) { places.push_back(food.position); });

        // Steps within the first generation until some food has been eaten or has moved.
        bool eaten = false;
        bool moved = false;
        for (int step = 0; step < 3600 && world.sim.generation() == 0 && !eaten && !moved; ++step) {
            world.stepBy(1.0f / 60.0f);
            std::size_t i = 0;
            world.sim.forEachFood([&](const Food& food) {
                eaten = eaten || food.eaten;
                moved = moved || food.position != places[i++];
            });
        }
        EXPECT_EQ(eaten, !respawn);
        EXPECT_EQ(moved, respawn);
    }
}

TEST_F(LabRunTest, ASavedPopulationLoadsInTheProgramAndBack)
{
    LabOptions o = options(5);
    o.save = file("trained.txt");
    ASSERT_EQ(run(o), LabRun::done) << err;

    TestWorld program;
    program.populate();
    ASSERT_TRUE(program.loadPopulation(o.save));
    EXPECT_EQ(program.sim.generation(), 5);
    EXPECT_EQ(program.sim.population().size(), 20u);
    ASSERT_TRUE(program.savePopulation(file("again.txt")));
    EXPECT_EQ(TempFolder::contentsOf(file("again.txt")), TempFolder::contentsOf(o.save));

    // And the lab goes on from the program's file and its generation.
    LabOptions more = options(2);
    more.load = file("again.txt");
    more.csv = file("more.csv");
    ASSERT_EQ(run(more), LabRun::done) << err;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].generation, 5);
    EXPECT_EQ(records[1].generation, 6);
}

TEST_F(LabRunTest, EveryFiftiethGenerationIsSavedBesideTheSaveFileAndReported)
{
    LabOptions o = options(50);
    o.save = file("end.txt");
    ASSERT_EQ(run(o), LabRun::done) << err;
    EXPECT_TRUE(std::filesystem::is_regular_file(file("auto.txt")));
    // Once, and on a line of its own.
    const std::string report = "---\nPopulation automatically saved on 'auto.txt' file.\nGeneration:50\nSize: 20\n";
    EXPECT_EQ(out.rfind(report, 0), 0u) << out;
    EXPECT_EQ(out.find("---", report.size()), out.size() - 4) << out;
    EXPECT_EQ(out.back(), '\n');
}

TEST_F(LabRunTest, ALinearPopulationIsMarkedAndGoesOnOnlyWithItsCoding)
{
    const SmartBug::ReceptorCoding linear = SmartBug::ReceptorCoding::linear;
    LabOptions o = options(50);
    o.receptors = linear;
    o.save = file("linear.txt");
    o.csv = file("linear.csv");
    ASSERT_EQ(run(o), LabRun::done) << err;
    const std::string note = std::string(Receptors::linearNote) + "\n";
    for (const std::string& saved : {o.save, file("auto.txt")}) {
        const std::string text = TempFolder::contentsOf(saved);
        EXPECT_EQ(text.rfind(note + "Generations:\n50\n", 0), 0u) << saved;
    }

    // The program loads it under its coding, and saves it with the same note.
    TestWorld program;
    program.populate();
    ASSERT_TRUE(program.loadPopulation(o.save));
    EXPECT_EQ(program.sim.generation(), 50);
    EXPECT_EQ(program.sim.rules().receptorCoding, linear);
    ASSERT_TRUE(program.savePopulation(file("program.txt")));
    EXPECT_EQ(TempFolder::contentsOf(file("program.txt")), TempFolder::contentsOf(o.save));

    // The design's coding runs another course from the same seed.
    LabOptions design = options(50);
    design.csv = file("design.csv");
    ASSERT_EQ(run(design), LabRun::done) << err;
    EXPECT_NE(TempFolder::contentsOf(design.csv), TempFolder::contentsOf(o.csv));

    // The lab goes on from it with its own coding, and keeps the mark.
    LabOptions more = options(2);
    more.receptors = linear;
    more.load = o.save;
    more.save = o.save;
    ASSERT_EQ(run(more), LabRun::done) << err;
    EXPECT_EQ(TempFolder::contentsOf(o.save).rfind(note + "Generations:\n52\n", 0), 0u);
}

TEST_F(LabRunTest, TheChartIsWritten)
{
    LabOptions o = options(2);
    o.plot = file("chart.svg");
    ASSERT_EQ(run(o), LabRun::done) << err;
    const std::string svg = TempFolder::contentsOf(o.plot);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("seed 2024"), std::string::npos);
    EXPECT_NE(svg.find("id=\"pursuit-efficiency\""), std::string::npos);
}

struct Refusal {
    const char* what;
    /// Sets the failing option, given the temporary folder with a trailing "/".
    void (*set)(LabOptions&, const std::string&);
    /// A piece of the one line said.
    const char* says;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r)
{
    return out << r.what;
}

class LabRunRefused : public LabRunTest, public testing::WithParamInterface<Refusal> {};

TEST_P(LabRunRefused, WithOneLineAndStatusTwo)
{
    LabOptions o = options(3);
    GetParam().set(o, folder.dir());
    EXPECT_EQ(run(o), LabRun::refused);
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_EQ(err.rfind("vivarium-lab: ", 0), 0u) << err;
    EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
    EXPECT_TRUE(records.empty());
}

INSTANTIATE_TEST_SUITE_P(LabRun, LabRunRefused,
    testing::Values(
        Refusal{"missing population file", [](LabOptions& o, const std::string& dir) { o.load = dir + "none.txt"; },
            "none.txt"},
        Refusal{"population file that is no population",
            [](LabOptions& o, const std::string& dir) {
                std::ofstream(dir + "bad.txt") << "Generations:\nmany\n";
                o.load = dir + "bad.txt";
            },
            "bad.txt"},
        Refusal{"statistics into a missing folder",
            [](LabOptions& o, const std::string& dir) { o.csv = dir + "no/such/stats.csv"; }, "stats.csv"},
        Refusal{"chart into a missing folder",
            [](LabOptions& o, const std::string& dir) { o.plot = dir + "no/chart.svg"; }, "chart.svg"},
        Refusal{"save into a missing folder",
            [](LabOptions& o, const std::string& dir) { o.save = dir + "no/pop.txt"; }, "does not exist"},
        Refusal{"linear population with the design's coding",
            [](LabOptions& o, const std::string& dir) {
                std::ofstream(dir + "linear.txt") << Receptors::linearNote << "\n" << fileHeader(4) << fileChromosomes(20);
                o.load = dir + "linear.txt";
            },
            "linear.txt' was bred with --receptors linear, not design"},
        Refusal{"program's population with the linear coding",
            [](LabOptions& o, const std::string& dir) {
                std::ofstream(dir + "program.txt") << fileHeader(4) << fileChromosomes(20);
                o.load = dir + "program.txt";
                o.receptors = SmartBug::ReceptorCoding::linear;
            },
            "program.txt' was bred with --receptors design, not linear"},
        Refusal{"fast-math population without --fast-math",
            [](LabOptions& o, const std::string& dir) {
                std::ofstream(dir + "fast.txt") << "Rules: --fast-math\n" << fileHeader(4) << fileChromosomes(20);
                o.load = dir + "fast.txt";
            },
            "fast.txt' was bred with --fast-math, and goes on only with it"},
        Refusal{"program's population with --fast-math",
            [](LabOptions& o, const std::string& dir) {
                std::ofstream(dir + "program.txt") << fileHeader(4) << fileChromosomes(20);
                o.load = dir + "program.txt";
                o.fastMath = true;
            },
            "program.txt' was bred without --fast-math, and goes on only without it"}));

/// vivarium-lab itself, as a person runs it from a shell.

TEST_F(LabProgram, RunsQuietlyWhenItsErrorsGoToAFile)
{
    const std::string csv = folder.dir() + "stats.csv";
    ASSERT_EQ(launch("--generations 2 --seed 5 --csv " + csv + " --save " + folder.dir() + "pop.txt"), 0) << err;
    // No progress bar (standard error is no terminal), no report before the 50th generation.
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
    EXPECT_EQ(lineCount(TempFolder::contentsOf(csv)), 3);
}

TEST_F(LabProgram, SaysHowToUseIt)
{
    EXPECT_EQ(launch("--help"), 0);
    EXPECT_EQ(out.rfind("Usage: vivarium-lab", 0), 0u) << out;
}

TEST_F(LabProgram, SaysTheVersionThatTheWindowProgramSays)
{
    EXPECT_EQ(launch("--version"), 0) << err;
    const std::string lab = out;
    EXPECT_EQ(lab, LabOptions::versionText());
    // The window program answers without a display.
    program = "vivarium";
    EXPECT_EQ(launch("--version", "env -u DISPLAY"), 0) << err;
    const std::string prefix = "vivarium-lab ";
    ASSERT_EQ(lab.rfind(prefix, 0), 0u) << lab;
    EXPECT_EQ(out, "vivarium " + lab.substr(prefix.size()));
}

// Ctrl-C in the middle of a run, and a second run started and run to its end before the first
// takes its next step: the second starts afresh, and the first must still stop.
TEST_F(LabRunTest, ARunStoppedByCtrlCStaysStoppedWhenAnotherRunStartsAfterIt)
{
    LabRun first(options(3));
    int laterStatus = -1;
    std::size_t laterGenerations = 0;
    first.onGeneration([&](const GenerationRecord& record) {
        if (record.generation != 0)
            return;
        StopRequest::askAll();
        LabRun later(options(2, 7));
        std::ostringstream ignored;
        laterStatus = later.run(ignored, ignored, false);
        laterGenerations = later.records().size();
    });
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(first.run(output, errors, false), LabRun::interrupted);
    EXPECT_EQ(first.records().size(), 1u);
    EXPECT_EQ(errors.str(), "vivarium-lab: stopped after 1 of 3 generations\n");
    EXPECT_EQ(laterStatus, LabRun::done);
    EXPECT_EQ(laterGenerations, 2u);
}

// Two runs on two threads; the first is asked to stop while both are under way (each waits in its
// first generation's end until it has been), and only the first stops.
TEST_F(LabRunTest, ARunAskedToStopLeavesTheRunBesideItGoingToItsEnd)
{
    LabRun stopped(options(3));
    LabRun beside(options(3, 7));
    std::promise<void> stoppedBegan;
    std::promise<void> stopAsked;
    const std::shared_future<void> stopWasAsked = stopAsked.get_future().share();
    stopped.onGeneration([&](const GenerationRecord& record) {
        if (record.generation == 0) {
            stoppedBegan.set_value();
            stopWasAsked.wait();
        }
    });
    beside.onGeneration([&](const GenerationRecord& record) {
        if (record.generation == 0)
            stopWasAsked.wait();
    });
    int statuses[2] = {-1, -1};
    std::ostringstream ignored[2];
    std::thread first([&] { statuses[0] = stopped.run(ignored[0], ignored[0], false); });
    std::thread second([&] { statuses[1] = beside.run(ignored[1], ignored[1], false); });
    stoppedBegan.get_future().wait();
    stopped.requestStop();
    stopAsked.set_value();
    first.join();
    second.join();

    EXPECT_EQ(statuses[0], LabRun::interrupted);
    EXPECT_EQ(stopped.records().size(), 1u);
    EXPECT_EQ(statuses[1], LabRun::done) << ignored[1].str();
    EXPECT_EQ(beside.records().size(), 3u);
}

// The options' refusals are LabOptions's table, the run's LabRunRefused's; here one of each, and
// the folder named twice that only the file system shows, reach the program's status and errors.
TEST_F(LabProgram, RefusesBadOptionsAndUnreadableFilesWithStatusTwo)
{
    const std::string missing = folder.dir() + "missing.txt";
    // Two names of one folder: outputs in them are the same files.
    std::filesystem::create_directory(folder.dir() + "real");
    std::filesystem::create_directory_symlink(folder.dir() + "real", folder.dir() + "link");
    const std::pair<std::string, std::string> cases[] = {
        {"--frobnicate", "vivarium-lab: unknown option"},
        {"--load " + missing, "vivarium-lab: Could not load a population from '" + missing + "'"},
        // Before the run, and nothing is written.
        {"--generations 1 --plot " + folder.dir() + "chart.png", "vivarium-lab: --plot draws SVG only"},
        {"--generations 1 --csv " + folder.dir() + "link/out --save " + folder.dir() + "real/out",
            "vivarium-lab: --csv '" + folder.dir() + "link/out' and --save '" + folder.dir() + "real/out'"},
    };
    for (const auto& [arguments, begins] : cases) {
        EXPECT_EQ(launch(arguments), 2) << arguments;
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_EQ(err.rfind(begins, 0), 0u) << err;
        EXPECT_EQ(out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.dir() + "chart.png"));
}

TEST_F(LabProgram, CtrlCEndsTheRunAfterItsStepAndWritesWhatWasGathered)
{
    const std::string arguments = "--generations 100000000 --seed 3 --csv " + file("run.csv") + " --save "
        + file("pop.txt") + " --plot " + file("chart.svg");
    ASSERT_EQ(launch(arguments, ctrlCAfter(1)), LabRun::interrupted) << err;
    const std::string csv = TempFolder::contentsOf(file("run.csv"));
    const long rows = lineCount(csv) - 1;
    ASSERT_GT(rows, 0) << "a second holds generations";
    EXPECT_EQ(err, "vivarium-lab: stopped after " + std::to_string(rows) + " of 100000000 generations\n");
    // The population goes on from the last generation whose row was written.
    EXPECT_EQ(TempFolder::contentsOf(file("pop.txt")).rfind("Generations:\n" + std::to_string(rows) + "\n", 0), 0u);
    EXPECT_NE(TempFolder::contentsOf(file("chart.svg")).find("</svg>"), std::string::npos);
}

TEST_F(LabProgram, WithoutSaveTheCheckpointsGoToATemporaryFolderThatGoesWithTheRun)
{
    // The run starts in a folder of its own, its temporary folder another.
    std::filesystem::create_directories(file("here"));
    std::filesystem::create_directories(file("tmp"));
    const std::string prefix = "cd " + file("here") + " && TMPDIR=" + file("tmp");
    ASSERT_EQ(launch("--generations 50 --seed 4", prefix), LabRun::done) << err;
    // The 50th generation's report says the save was made...
    EXPECT_EQ(out.rfind("---\nPopulation automatically saved on 'auto.txt' file.\nGeneration:50\n", 0), 0u) << out;
    // ...into a folder that is gone with the run, and nowhere the user would find it.
    EXPECT_TRUE(std::filesystem::is_empty(file("tmp")));
    EXPECT_TRUE(std::filesystem::is_empty(file("here")));
}
