#include "lab/LabRun.hpp"
#include "statistics/CsvWriter.hpp"

#include "support/AppTesting.hpp"
#include "support/SetUpWorldTest.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

/// A seeded start that the window and the lab are both given, and the speed the window runs at.
struct SeededRun {
    const char* name;
    std::function<void(StartOptions&)> configure;
    int speed;
    int generations;
};

std::ostream& operator<<(std::ostream& out, const SeededRun& run)
{
    return out << run.name;
}

ProgramStart startOf(const SeededRun& run, std::ostream& csv)
{
    ProgramStart start;
    run.configure(start.options);
    start.options.speed = run.speed;
    start.csv = &csv;
    return start;
}

/// The program set up on the test's display as `main` sets it up for the run's options and
/// `--csv`, its main loop turning on a clock that moves `turn` a turn.
class WindowRunDisplay : public testing::WithParamInterface<SeededRun>, public SetUpWorldTest {
protected:
    WindowRunDisplay()
        : SetUpWorldTest(startOf(GetParam(), csv))
    {
        CsvWriter::writeHeader(csv);
    }

    std::ostringstream csv;
};

/// A turn's time: the loop's clock counts whole microseconds, and 1/64 s is one to the bit.
constexpr float turn = 1.0f / 64.0f;

/// Runs the lab as `lab` asks, on the window's field, to the window's generation: its figures must
/// be the window's `csv` and its population the window's, to the byte.
void expectTheLabsRun(TestWorld& world, const std::string& csv, LabOptions lab)
{
    TempFolder folder;
    ASSERT_TRUE(world.savePopulation(folder.dir() + "window.txt")) << world.errorText();
    lab.generations = world.sim.generation();
    lab.size = world.fieldSize();
    lab.csv = folder.dir() + "lab.csv";
    lab.save = folder.dir() + "lab.txt";
    std::ostringstream output;
    std::ostringstream errors;
    ASSERT_EQ(LabRun(lab).run(output, errors, false), LabRun::done) << errors.str();

    EXPECT_EQ(csv, TempFolder::contentsOf(folder.path / "lab.csv"));
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "window.txt"), TempFolder::contentsOf(folder.path / "lab.txt"));
}

} // namespace

// The window's seeded run steps the simulation as the lab's run of the same seed does, turn after
// turn: its per-generation figures and its population come out the same to the byte. The lab's
// runs are held to fixed files of their own; this holds the window to the lab.
TEST_P(WindowRunDisplay, WritesTheLabsFiguresAndPopulationToTheByte)
{
    const SeededRun& run = GetParam();
    while (world.sim.generation() < run.generations) {
        world.loopClock().advance(sf::seconds(turn));
        world.step();
    }
    LabOptions lab;
    run.configure(lab);
    // The window steps speed × its turn's time: one step while that stays within a tenth of a second.
    lab.dt = turn * static_cast<float>(run.speed);
    expectTheLabsRun(world, csv.str(), lab);
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowRunDisplay,
    testing::Values(
        SeededRun{"default", [](StartOptions& o) { o.seed = 1; o.threads = 1; }, 1, 3},
        SeededRun{"hazards_respawn_two_threads",
            [](StartOptions& o) {
                o.seed = 3;
                o.threads = 2;
                o.hazards = 5;
                o.respawn = true;
            },
            1, 3},
        SeededRun{"crowded_at_speed_4",
            [](StartOptions& o) {
                o.seed = 4;
                o.threads = 2;
                o.ladybugs = 60;
                o.food = 20;
                o.hazards = 2;
                o.mutation = 0.02;
            },
            4, 2},
        SeededRun{"fast_maths_with_hazards",
            [](StartOptions& o) {
                o.seed = 2;
                o.threads = 2;
                o.hazards = 3;
                o.fastMath = true;
            },
            1, 3}),
    [](const testing::TestParamInfo<SeededRun>& info) { return std::string(info.param.name); });

namespace {

ProgramStart atMaxSpeed(std::ostream& csv)
{
    ProgramStart start;
    start.options.seed = 6;
    start.options.threads = 2;
    start.options.hazards = 2;
    start.options.maxSpeed = true;
    start.csv = &csv;
    return start;
}

/// The program set up as `vivarium --speed max --seed 6 --hazards 2 --threads 2 --csv` sets it up.
class WindowMaxSpeedDisplay : public SetUpWorldTest {
protected:
    WindowMaxSpeedDisplay()
        : SetUpWorldTest(atMaxSpeed(csv))
    {
        CsvWriter::writeHeader(csv);
    }

    std::ostringstream csv;
};

} // namespace

// At max the window runs the lab's world: steps of the lab's length whatever the loop's clock
// says, and the same figures and population to the byte, however the turns cut the steps.
TEST_F(WindowMaxSpeedDisplay, RunsTheLabsStepsToTheByte)
{
    ASSERT_TRUE(world.maxSpeed);
    // Turns of one step and turns of as many as a budget allows, each ending at a generation end.
    for (double budget = 0.0; world.sim.generation() < 3; budget = budget > 0.0 ? 0.0 : 0.002)
        world.stepFixed(budget, true);
    LabOptions lab;
    lab.seed = 6;
    lab.threads = 2;
    lab.hazards = 2;
    expectTheLabsRun(world, csv.str(), lab);
}
