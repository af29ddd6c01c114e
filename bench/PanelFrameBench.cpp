// The cost of a turn of the program's main loop with 1,000 ladybugs (a world step and a frame,
// or the frame alone), with the windows of the learning panel and the ladybug inspector hidden or
// shown. Showing
// both must keep at least 80 % of the frame rate with both hidden: bench/panel_frames.py runs
// this on a virtual screen and prints the ratios.

#include "app/World.hpp"
#include "platform/ExecutablePath.hpp"
#include "platform/RealLoopClock.hpp"
#include "ui/FontLocator.hpp"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>

#include <cstdint>
#include <cstdlib>

namespace {
/// The set-up's 20 ladybugs and this many pairs more make 1,000.
constexpr int addedPairs = 490;
constexpr int foodItems = 50;
constexpr int hazards = 5;
constexpr std::uint32_t seed = 1;
/// Generations in the learning history: enough that the chart merges them into 500 points.
constexpr int historyLength = 1000;
/// Turns measured per run: two simulated seconds at 60 frames a second, the same steps in every
/// run. Short runs, many times over, let the least of them miss the other work of a shared machine.
constexpr int turnsPerRun = 120;
constexpr float stepSeconds = 1.0f / 60.0f;

enum Shown : int { neither = 0, learningPanel = 1, inspector = 2, both = 3 };

/// The program's set-up (its window on the whole screen, toolbar, pictures and font) from a
/// fixed seed, then the crowd filled up to 1,000 ladybugs: every run steps and draws the very
/// same world.
void fillFromSeed(World& world)
{
    Simulation& sim = world.sim;
    sim.addBugs(addedPairs);
    while (sim.foodCount() < static_cast<std::size_t>(foodItems))
        sim.addFood();
    for (int i = 0; i < hazards; ++i)
        sim.addHazard();
    sim.setRespawnFood(true);
    for (int g = 0; g < historyLength; ++g) {
        GenerationRecord record;
        record.generation = g;
        record.population = sim.ladybugCount();
        record.bestFitness = 50.0 + g % 37 + g / 10.0;
        record.averageFitness = 10.0 + g % 11 + g / 40.0;
        record.pursuitEfficiency = -0.2 + (g % 17) / 100.0 + g / 5000.0;
        // The panel charts fitness per simulated minute: generations need their length.
        record.simulatedSeconds = 3.0 + g % 5;
        world.learning.add(record);
    }
}

bool displayMissing(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return false;
    state.SkipWithError("needs an X display: run it under xvfb-run");
    return true;
}

void mainLoopTurn(benchmark::State& state)
{
    if (displayMissing(state))
        return;
    const int shown = static_cast<int>(state.range(0));
    const bool stepping = state.range(1) != 0;
    {
        std::ostringstream console;
        RealLoopClock clock;
        ProgramStart start;
        start.options.seed = seed;
        const std::unique_ptr<World> opened = World::open(start, {std::cin, console, console}, clock);
        World& world = *opened;
        fillFromSeed(world);
        if (shown & learningPanel)
            world.panels().toggleLearning();
        if (shown & inspector)
            world.panels().inspect(world.sim.population()[0].id);
        // The panels' first drawing is built before the measured turns, as the program builds it
        // once when a panel is opened.
        world.drawFrame();
        for (auto _ : state) {
            if (stepping)
                world.stepBy(stepSeconds);
            world.drawFrame();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["ladybugs"] = static_cast<double>(world.sim.ladybugCount());
    }
}
BENCHMARK(mainLoopTurn)
    ->Name("MainLoopTurn")
    ->ArgNames({"shown", "step"})
    ->ArgsProduct({{neither, learningPanel, inspector, both}, {1, 0}})
    ->Iterations(turnsPerRun)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// The learning panel's rebuild at a generation end when the history is long: the whole history
/// merged into 500 points per series and drawn into the panel's vertex array and texts.
void learningPanelRebuild(benchmark::State& state)
{
    // Texts need the font's glyphs, which live in a texture: a display is needed here too.
    if (displayMissing(state))
        return;
    sf::Font font;
    bool loaded = false;
    for (const std::string& file : FontLocator::candidates(executableDirectory()))
        loaded = loaded || font.loadFromFile(file);
    LearningHistory history;
    for (int g = 0; g < state.range(0); ++g) {
        GenerationRecord record;
        record.generation = g;
        record.bestFitness = 50.0 + g % 37;
        record.averageFitness = 10.0 + g % 11;
        record.pursuitEfficiency = -0.2 + (g % 17) / 100.0;
        record.simulatedSeconds = 3.0 + g % 5;
        history.add(record);
    }
    // Drawn at its own origin, as the learning window paints its picture.
    LearningPanel panel;
    const sf::FloatRect area(0.0f, 0.0f, LearningPanel::width, LearningPanel::height);
    unsigned long version = 0;
    for (auto _ : state)
        panel.rebuild(history.figures(), ++version, area, loaded ? &font : nullptr);
}
BENCHMARK(learningPanelRebuild)->Name("LearningPanelRebuild")->ArgName("generations")->Arg(500)->Arg(20000)
    ->Unit(benchmark::kMicrosecond);
}
