#include "app/World.hpp"

#include "brain/FixedNet.hpp"
#include "support/AppTesting.hpp"
#include "support/GeneTesting.hpp"
#include "support/ReliabilityTesting.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"
#include "ui/ImageButton.hpp"
#include "ui/Panels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

void click(World& world, sf::Vector2f at, sf::Mouse::Button button = sf::Mouse::Left)
{
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, x, y, button));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, x, y, button));
}

/// The inspector's trace is the ladybug's network on what it sensed: its inputs are the senses,
/// and its outputs are what the network itself gives for the ladybug's genes and those senses.
void expectTheNetworkOn(const NetworkTrace& trace, const SmartBug& bug, const NeuralNet& shape)
{
    EXPECT_EQ(trace.inputs, std::vector<double>(bug.senses.begin(), bug.senses.end()));
    // A network of the simulation's shape, of its own.
    LadybugBrain own;
    ASSERT_EQ(own.brain.weightCount(), shape.weightCount());
    NeuralNet& network = own.brain;
    network.weights = bug.genes.data();
    const double* outputs = network.feedForward(bug.senses.data());
    EXPECT_EQ(trace.layers.back().outputs, (std::vector<double>{outputs[0], outputs[1]}));
}

TEST(WorldLearningKey, GReleasedShowsAndHidesThePanelAndNoOtherKeyDoes)
{
    TestWorld world;
    EXPECT_FALSE(world.panels().learningShown());
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::G));
    EXPECT_FALSE(world.panels().learningShown()) << "keys act on release";
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::G));
    EXPECT_TRUE(world.panels().learningShown());
    for (const sf::Keyboard::Key other : {sf::Keyboard::F, sf::Keyboard::H, sf::Keyboard::Space, sf::Keyboard::Up})
        world.handleEvent(keyEvent(sf::Event::KeyReleased, other));
    EXPECT_TRUE(world.panels().learningShown());
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::G));
    EXPECT_FALSE(world.panels().learningShown());
}

// A 1280 × 800 field of 22 ladybugs: 18 in a column on the left, then two 30 px apart, one
// alone, and the last under a "less ladybugs" button at the top left. The button removes the last
// two of the population: the one under it and the one alone.
class WorldInspectorClicks : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 18; ++i)
            world.addBugAt(200.0f, 100.0f + 30.0f * static_cast<float>(i));
        a = &world.addBugAt(400.0f, 400.0f);
        b = &world.addBugAt(430.0f, 400.0f);
        alone = &world.addBugAt(700.0f, 300.0f);
        underButton = &world.addBugAt(35.0f, 35.0f);
        auto lessBugs = std::make_unique<ImageButton>(nullptr);
        lessBugs->sprite.setTextureRect({0, 0, 70, 70});
        lessBugs->releaseCallback = [this](const sf::Event&) { world.onLessBugs(); };
        world.toolbar.add(std::move(lessBugs));
    }

    TestWorld world{1, {1280, 800}};
    SmartBug* a = nullptr;
    SmartBug* b = nullptr;
    SmartBug* alone = nullptr;
    SmartBug* underButton = nullptr;
};

TEST_F(WorldInspectorClicks, ALeftPressOnALadybugOpensItsInspectorAndAgainClosesIt)
{
    click(world, {703.0f, 296.0f});
    EXPECT_EQ(world.panels().inspected(), alone->id);
    click(world, {395.0f, 405.0f});
    EXPECT_EQ(world.panels().inspected(), a->id) << "another ladybug takes the inspector over";
    click(world, {400.0f, 400.0f});
    EXPECT_FALSE(world.panels().inspected()) << "the inspected ladybug again closes it";
    click(world, {700.0f, 300.0f});
    click(world, {600.0f, 150.0f});
    EXPECT_FALSE(world.panels().inspected()) << "the empty field closes it";
}

TEST_F(WorldInspectorClicks, OnlyALeftPressPicks)
{
    for (const sf::Mouse::Button other : {sf::Mouse::Right, sf::Mouse::Middle})
        click(world, alone->position, other);
    EXPECT_FALSE(world.panels().inspected());
    world.handleEvent(mouseEvent(sf::Event::MouseButtonReleased, 700, 300));
    EXPECT_FALSE(world.panels().inspected()) << "a release alone";
}

TEST_F(WorldInspectorClicks, AButtonKeepsItsClickOverALadybug)
{
    click(world, a->position);
    click(world, underButton->position);
    EXPECT_EQ(world.sim.ladybugCount(), 20u) << "the button removed two ladybugs";
    EXPECT_EQ(world.panels().inspected(), a->id) << "the click never reached the field";
}

TEST_F(WorldInspectorClicks, AClickOnAShownPanelLeavesTheInspectorAsItIs)
{
    world.panels().toggleLearning();
    const sf::FloatRect learning = Panels::learningPanelArea(world.fieldSize());
    SmartBug& beneath = world.addBugAt(learning.left + 100.0f, learning.top + 100.0f);
    // Ladybugs come in pairs.
    world.addBugAt(600.0f, 700.0f);
    click(world, beneath.position);
    EXPECT_FALSE(world.panels().inspected()) << "the ladybug under the learning panel";

    click(world, a->position);
    const sf::FloatRect inspector = Panels::inspectorArea(world.fieldSize());
    click(world, {inspector.left + 20.0f, inspector.top + 20.0f});
    EXPECT_EQ(world.panels().inspected(), a->id) << "a click on the inspector's own panel";
    world.panels().toggleLearning();
    click(world, beneath.position);
    EXPECT_EQ(world.panels().inspected(), beneath.id) << "with the panel hidden, the ladybug beneath is picked";
}

TEST_F(WorldInspectorClicks, RemovingTheInspectedLadybugClosesTheInspector)
{
    click(world, alone->position);
    ASSERT_EQ(world.panels().inspected(), alone->id);
    click(world, {35.0f, 35.0f});
    EXPECT_FALSE(world.panels().inspected());
    EXPECT_FALSE(world.panels().inspection(world.sim));

    // Removed other than by an event (the last two of the population): nothing of it is shown,
    // and the next event forgets it.
    const SmartBug& newcomer = world.addBugAt(900.0f, 600.0f);
    world.addBugAt(1000.0f, 600.0f);
    click(world, newcomer.position);
    ASSERT_EQ(world.panels().inspected(), newcomer.id);
    ASSERT_TRUE(world.sim.removeBugs());
    EXPECT_FALSE(world.panels().inspection(world.sim));
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::F));
    EXPECT_FALSE(world.panels().inspected());
    EXPECT_FALSE(world.camera().following()) << "F follows no ladybug that is gone";
}

TEST(WorldInspection, ShowsTheLadybugsNetworkOnWhatItLastSensedAndItsPlaceInThePopulation)
{
    TestWorld world;
    std::vector<Food*> food;
    for (int i = 0; i < 5; ++i)
        food.push_back(&world.addFoodAt(300.0f + 300.0f * static_cast<float>(i), 300.0f + 100.0f * static_cast<float>(i)));
    // Unbred, the population stands in the order the ladybugs came.
    std::vector<SmartBug*> population;
    for (int i = 0; i < 20; ++i)
        population.push_back(&world.addBugAt(200.0f + 75.0f * static_cast<float>(i), 800.0f - 20.0f * static_cast<float>(i)));
    Rules rules = world.sim.rules();
    rules.elitismRate = 0.2;
    world.sim.applyRules(rules);
    for (int step = 0; step < 30; ++step)
        world.stepBy(1.0f / 60.0f);
    ASSERT_EQ(world.sim.generation(), 0);
    ASSERT_EQ(&world.sim.population()[19], population[19]);
    // Fitness 1 + i / 10 for population entry i: entry 19 is the fittest, and the elite view
    // shows entries 0 to 3 opaque.
    for (std::size_t i = 0; i < population.size(); ++i)
        population[i]->fitness = 1.0 + static_cast<double>(i) / 10.0;
    population[5]->fitness = population[19]->fitness;

    struct Case {
        std::size_t entry;
        std::size_t rank;
        bool elite;
    };
    for (const Case c : {Case{19, 1, false}, Case{5, 1, false}, Case{18, 3, false}, Case{0, 20, true},
                         Case{3, 17, true}, Case{4, 16, false}}) {
        const SmartBug& bug = *population[c.entry];
        world.panels().inspect(bug.id);
        const std::optional<InspectedLadybug> shown = world.panels().inspection(world.sim);
        ASSERT_TRUE(shown) << c.entry;
        EXPECT_EQ(shown->id, bug.id);
        EXPECT_EQ(shown->rank, c.rank) << c.entry;
        EXPECT_EQ(shown->population, 20u);
        EXPECT_EQ(shown->elite, c.elite) << c.entry;
        EXPECT_EQ(shown->fitness, bug.fitness);
        EXPECT_EQ(shown->energy, bug.energy);
        expectTheNetworkOn(shown->network, bug, world.sim.network());
    }

    // What the ladybug's last move ran through the network: its senses and its genes, worked by
    // hand. Hidden neuron 0 reads food receptor 1 and hidden neuron 1 food receptor 0, each with
    // weight 1000 (genes 2 and 8): 1 / (1 + 2.71828^(−1000 × input)) is exactly 1 for any input from
    // 0.25 up, and every other hidden neuron gives 1 / (1 + 2.71828^0) = 0.5. Output 0 has bias −1
    // and weight 2 on hidden neuron 0 (genes 49 and 50), output 1 bias 1 and weight −4 on hidden
    // neuron 1 (genes 57 and 59).
    SmartBug& bug = *population[7];
    bug.genes = genesWith({{2, 1000.0}, {8, 1000.0}, {49, -1.0}, {50, 2.0}, {57, 1.0}, {59, -4.0}});
    world.panels().inspect(bug.id);
    bug.energy = 1000.0;
    bug.hazard = nullptr;
    // Food on the +x axis seen from a heading of 330: rel 30, f = 0.25, so food receptors 0 and 1
    // read 0.25 and 0.75, and receptor 2 and the hazard receptors 0.
    bug.heading = 330.0f;
    bug.setRotation(330.0f);
    bug.target = food.front();
    bug.target->eaten = false;
    bug.target->position = bug.position + sf::Vector2f(300.0f, 0.0f);
    bug.update(1.0f / 60.0f);
    ASSERT_EQ(bug.lastUpdate.outcome, SmartBug::Outcome::Moved);
    // Another ladybug's moves since leave what the inspector shows as it was.
    SmartBug& other = *population[8];
    other.energy = 1000.0;
    other.target = bug.target;
    other.update(1.0f / 60.0f);
    ASSERT_EQ(other.lastUpdate.outcome, SmartBug::Outcome::Moved);

    const std::optional<InspectedLadybug> shown = world.panels().inspection(world.sim);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->network.inputs, (std::vector<double>{0.25, 0.75, 0, 0, 0, 0}));
    ASSERT_EQ(shown->network.layers.size(), 2u);
    EXPECT_EQ(shown->network.layers[0].outputs, (std::vector<double>{1, 1, 0.5, 0.5, 0.5, 0.5, 0.5}));
    // Output 0: −1 + 2 × 1 = 1, and 1 / (1 + 1 / 2.71828) = 2.71828 / 3.71828 = 0.7310584.
    // Output 1: 1 − 4 × 1 = −3, and 1 / (1 + 2.71828³) = 1 / 21.085496 = 0.0474260.
    ASSERT_EQ(shown->network.layers[1].outputs.size(), 2u);
    EXPECT_NEAR(shown->network.layers[1].outputs[0], 0.7310584, 1e-7);
    EXPECT_NEAR(shown->network.layers[1].outputs[1], 0.0474260, 1e-7);
}

// Under the fast maths the ladybugs' neurons use the cheaper activation, and so do the
// inspector's figures: they are what the ladybug's own move computed, not the program's maths.
TEST(WorldInspection, ShowsTheActivationOfTheRulesInForce)
{
    TestWorld world;
    world.populate(5, 20);
    Rules fast = world.sim.rules();
    fast.fastMath = true;
    world.sim.applyRules(fast);
    for (int step = 0; step < 10; ++step)
        world.stepBy(1.0f / 30.0f);
    bool differsFromTheProgramsMaths = false;
    for (const SmartBug& bug : world.sim.population()) {
        world.panels().inspect(bug.id);
        const std::optional<InspectedLadybug> shown = world.panels().inspection(world.sim);
        ASSERT_TRUE(shown);
        using Net = FixedNet<SmartBug::inputCount, SmartBug::hiddenCount, SmartBug::outputCount>;
        std::array<double, SmartBug::hiddenCount> hidden{};
        std::array<double, SmartBug::outputCount> outputs{};
        Net::evaluate<fastLogistic>(bug.genes.data(), bug.senses.data(), hidden.data(), outputs.data());
        EXPECT_EQ(shown->network.layers[0].outputs, std::vector<double>(hidden.begin(), hidden.end()));
        EXPECT_EQ(shown->network.layers[1].outputs, std::vector<double>(outputs.begin(), outputs.end()));
        Net::evaluate(bug.genes.data(), bug.senses.data(), hidden.data(), outputs.data());
        differsFromTheProgramsMaths |= shown->network.layers[1].outputs
            != std::vector<double>(outputs.begin(), outputs.end());
    }
    EXPECT_TRUE(differsFromTheProgramsMaths) << "the case cannot tell the two activations apart";
}

TEST(WorldInspection, FollowsItsLadybugIntoTheNextGeneration)
{
    TestWorld world;
    world.populate(5, 10);
    const SmartBug& bug = world.sim.population()[11];
    world.panels().inspect(bug.id);
    const int generation = world.sim.generation();
    for (int step = 0; step < 100000 && world.sim.generation() == generation; ++step)
        world.stepBy(1.0f / 30.0f);
    ASSERT_EQ(world.sim.generation(), generation + 1);
    EXPECT_EQ(world.panels().inspected(), bug.id);
    const std::optional<InspectedLadybug> shown = world.panels().inspection(world.sim);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->id, bug.id);
    EXPECT_EQ(shown->fitness, 1.0) << "a fresh generation";
    expectTheNetworkOn(shown->network, bug, world.sim.network());
}

TEST(WorldLearningHistory, TheMainLoopsStepNotesEveryGenerationEnd)
{
    TestWorld world;
    // Ladybugs without food: every step ends a generation.
    world.sim.addBugs(10);
    world.step();
    world.step();
    ASSERT_EQ(world.learning.records().size(), 2u);
    EXPECT_EQ(world.learning.records()[0].generation, 0);
    EXPECT_EQ(world.learning.records()[1].generation, 1);

    StepReport quiet;
    world.noteReport(quiet);
    EXPECT_EQ(world.learning.records().size(), 2u) << "a step that ended no generation";
    // The simulation's own step, as the lab takes it, notes nothing: the history is the window's.
    world.sim.step(1.0f / 60.0f);
    EXPECT_EQ(world.learning.records().size(), 2u);
}

TEST(WorldLearningHistory, ALoadedPopulationStartsANewHistory)
{
    TempFolder folder;
    TestWorld world;
    world.populate();
    world.learning.add(GenerationRecord());
    const std::string path = folder.dir() + "start.txt";
    std::ofstream(path) << fileHeader(77) << fileChromosomes(20);

    ASSERT_FALSE(world.loadPopulation(folder.dir() + "missing.txt"));
    EXPECT_EQ(world.learning.records().size(), 1u) << "a refused file changes nothing";
    ASSERT_TRUE(world.loadPopulation(path)) << world.errorText();
    EXPECT_TRUE(world.learning.records().empty());
    EXPECT_EQ(world.learning.figures().restartGeneration, 77);
    EXPECT_EQ(world.learning.figures().restart, LearningFigures::Restart::load);
}

// The inspector and the panel worked out at every step, as a frame would, against neither.
TEST(WorldPanelsHeadless, WorkingOutWhatThePanelsShowChangesNothingOfTheSimulation)
{
    std::string states[2];
    for (const bool shown : {false, true}) {
        TestWorld world(99);
        world.populate(6, 10);
        world.sim.addHazard();
        world.sim.addHazard();
        if (shown) {
            world.panels().toggleLearning();
            world.panels().inspect(bugIdsOf(world.sim)[4]);
        }
        int steps = 0;
        while (world.sim.generation() < 4) {
            world.stepBy(1.0f / 60.0f);
            if (shown) {
                ASSERT_TRUE(world.panels().inspection(world.sim));
                world.learning.figures();
            }
            ASSERT_LT(++steps, 200000);
        }
        states[shown] = simulationState(world.sim);
    }
    EXPECT_EQ(states[1], states[0]);
}

} // namespace
