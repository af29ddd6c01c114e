#include "simulation/Simulation.hpp"

#include "lab/LabRun.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Two simulations unlike in everything the step reads: seed, field, crowd, hazards, respawning,
// receptor coding and rates. Enough steps for several generations of each.
LabOptions firstWorld()
{
    LabOptions options;
    options.hazards = 3;
    return options;
}

LabOptions secondWorld()
{
    LabOptions options;
    options.size = {800, 600};
    options.food = 9;
    options.ladybugs = 40;
    options.hazards = 1;
    options.respawn = true;
    options.receptors = LadybugBrain::ReceptorCoding::linear;
    options.mutation = 0.005;
    options.elitism = 0.8;
    return options;
}

constexpr int steps = 3000;
constexpr float stepSeconds = 1.0f / 30.0f;

// A simulation and its state after every 100th step (which takes five draws of its source, at the
// same steps in every run).
class SteppedRun {
public:
    SteppedRun(std::uint32_t seed, const LabOptions& options)
        : simulation(seed)
    {
        LabRun::populate(simulation, options);
    }

    void step(int s)
    {
        simulation.step(stepSeconds);
        if (s % 100 == 99)
            states.push_back(simulationState(simulation));
    }

    std::vector<std::string> states;
    TestSimulation simulation;
};

std::vector<std::string> alone(std::uint32_t seed, const LabOptions& options)
{
    SteppedRun run(seed, options);
    for (int s = 0; s < steps; ++s)
        run.step(s);
    // Long enough to breed: the genes and the draws of breeding are compared too.
    EXPECT_GE(run.simulation.generation(), 3);
    return run.states;
}

} // namespace

TEST(SimulationIndependence, TwoSimulationsSteppedInTurnGiveWhatEachGivesAlone)
{
    const std::vector<std::string> first = alone(7, firstWorld());
    const std::vector<std::string> second = alone(8, secondWorld());
    ASSERT_NE(first, second);

    SteppedRun a(7, firstWorld());
    SteppedRun b(8, secondWorld());
    for (int s = 0; s < steps; ++s) {
        a.step(s);
        b.step(s);
    }
    EXPECT_EQ(a.states, first);
    EXPECT_EQ(b.states, second);
}

TEST(SimulationIndependence, TwoSimulationsOnTwoThreadsGiveWhatEachGivesAlone)
{
    const std::vector<std::string> first = alone(7, firstWorld());
    const std::vector<std::string> second = alone(8, secondWorld());

    SteppedRun a(7, firstWorld());
    SteppedRun b(8, secondWorld());
    std::thread other([&b]() {
        for (int s = 0; s < steps; ++s)
            b.step(s);
    });
    for (int s = 0; s < steps; ++s)
        a.step(s);
    other.join();
    EXPECT_EQ(a.states, first);
    EXPECT_EQ(b.states, second);
}
