#include "lab/LabRun.hpp"
#include "simulation/Presets.hpp"
#include "simulation/RulesLine.hpp"
#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"
#include "ui/SettingsPanel.hpp"
#include "ui/StatusText.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {
using Coding = LadybugBrain::ReceptorCoding;

/// A program and a folder for its files, and the lab beside it.
class WorldRules : public testing::Test {
protected:
    WorldRules() { world.populate(); }

    std::string file(const std::string& name) const { return folder.dir() + name; }

    int lab(LabOptions options)
    {
        options.seed = 5;
        options.generations = 2;
        std::ostringstream out;
        std::ostringstream errors;
        const int status = LabRun(options).run(out, errors, false);
        labErrors = errors.str();
        return status;
    }

    static Rules hazardRules()
    {
        Rules rules;
        rules.receptorCoding = Coding::linear;
        rules.hazards.senseRange = 200.0;
        rules.hazards.floorEachStep = false;
        return rules;
    }

    TempFolder folder;
    TestWorld world;
    std::string labErrors;
};

TEST_F(WorldRules, AFileTheLabBredUnderOtherRulesSwitchesTheProgramToThemAndSaysSo)
{
    LabOptions bred;
    bred.takeRules(hazardRules());
    bred.save = file("bred.txt");
    ASSERT_EQ(lab(bred), LabRun::done) << labErrors;
    EXPECT_EQ(TempFolder::contentsOf(bred.save).rfind("Rules: --receptors linear --hazard-sense 200 --fitness-floor end\n", 0), 0u);

    const double mutation = world.sim.rules().mutationRate;
    ASSERT_TRUE(world.loadPopulation(bred.save)) << world.errorText();
    EXPECT_EQ(world.sim.rules().receptorCoding, Coding::linear);
    EXPECT_EQ(world.sim.rules().hazards, hazardRules().hazards);
    EXPECT_EQ(world.sim.rules().mutationRate, mutation) << "the file carries no rates";
    EXPECT_NE(world.printedText().find("under its own rules: --receptors linear --hazard-sense 200"), std::string::npos)
        << world.printedText();

    // A file without the line is the design's, and switches the world back.
    LabOptions design;
    design.save = file("design.txt");
    ASSERT_EQ(lab(design), LabRun::done) << labErrors;
    ASSERT_TRUE(world.loadPopulation(design.save));
    EXPECT_EQ(world.sim.rules().receptorCoding, Coding::design);
    EXPECT_TRUE(world.sim.rules().hazards.isDefault());
}

TEST_F(WorldRules, AFileTheProgramSavedUnderOtherRulesGoesOnInTheLabOnlyUnderThem)
{
    world.changeRules(hazardRules());
    ASSERT_TRUE(world.savePopulation(file("program.txt")));

    LabOptions design;
    design.load = file("program.txt");
    EXPECT_EQ(lab(design), LabRun::refused);
    EXPECT_NE(labErrors.find("was bred with --receptors linear, not design"), std::string::npos) << labErrors;

    LabOptions linearOnly;
    linearOnly.receptors = Coding::linear;
    linearOnly.load = file("program.txt");
    EXPECT_EQ(lab(linearOnly), LabRun::refused);
    EXPECT_NE(labErrors.find("hazard rules '--receptors linear --hazard-sense 200 --fitness-floor end'"), std::string::npos)
        << labErrors;

    LabOptions same;
    same.takeRules(hazardRules());
    same.load = file("program.txt");
    same.save = file("again.txt");
    EXPECT_EQ(lab(same), LabRun::done) << labErrors;
    EXPECT_EQ(TempFolder::contentsOf(same.save).rfind(RulesLine::of(hazardRules()) + "\nGenerations:\n", 0), 0u);
}

// A population the lab bred with --fast-math carries it: the program goes on from it with the
// fast maths, says so, and shows them in the settings panel beside the coding as it shows other
// hazard rules; its own save carries the line on.
TEST_F(WorldRules, AFileBredWithTheFastMathsSwitchesTheProgramToThemAndShowsIt)
{
    EXPECT_EQ(SettingsPanel::receptorsValue(world.sim.rules()), "design");
    LabOptions bred;
    bred.fastMath = true;
    bred.save = file("fast.txt");
    ASSERT_EQ(lab(bred), LabRun::done) << labErrors;
    EXPECT_EQ(TempFolder::contentsOf(bred.save).rfind("Rules: --fast-math\nGenerations:\n", 0), 0u);

    ASSERT_TRUE(world.loadPopulation(bred.save)) << world.errorText();
    EXPECT_TRUE(world.sim.rules().fastMath);
    EXPECT_NE(world.printedText().find("under its own rules: --fast-math."), std::string::npos) << world.printedText();
    EXPECT_EQ(SettingsPanel::receptorsValue(world.sim.rules()), "design, fast maths");
    EXPECT_EQ(RulesLine::options(world.sim.rules()), "--fast-math") << "the status line's rules";
    ASSERT_TRUE(world.savePopulation(file("again.txt")));
    EXPECT_EQ(TempFolder::contentsOf(file("again.txt")).rfind("Rules: --fast-math\n", 0), 0u);

    Rules both = hazardRules();
    both.fastMath = true;
    EXPECT_EQ(SettingsPanel::receptorsValue(both), "linear, hazard rules changed, fast maths");
}

TEST_F(WorldRules, TheDesignsFilesCarryNoLineAndLoadingThemSaysNothingNew)
{
    ASSERT_TRUE(world.savePopulation(file("plain.txt")));
    EXPECT_EQ(TempFolder::contentsOf(file("plain.txt")).rfind("Generations:\n", 0), 0u);
    ASSERT_TRUE(world.loadPopulation(file("plain.txt")));
    EXPECT_EQ(world.printedText(), "");
}

TEST_F(WorldRules, AChangeOfCodingStartsANewHistoryAndSaysWhy)
{
    GenerationRecord ended;
    ended.generation = 0;
    world.learning.add(ended);
    ASSERT_EQ(world.learning.records().size(), 1u);
    Rules rates = world.sim.rules();
    rates.mutationRate = 0.01;
    world.changeRules(rates);
    EXPECT_EQ(world.learning.records().size(), 1u) << "new rates are no new line of descent";

    Rules linear = rates;
    linear.receptorCoding = Coding::linear;
    atGeneration(world.sim, 12);
    world.changeRules(linear);
    EXPECT_TRUE(world.learning.records().empty());
    EXPECT_EQ(world.learning.figures().restartGeneration, 12);
    EXPECT_EQ(world.learning.figures().restart, LearningFigures::Restart::recoding) << "nothing was loaded";
    EXPECT_NE(world.panels().notice().text().find("genes bred for one coding mean other things under the other"),
              std::string::npos);
}

/// Keys released with the settings panel open.
void release(World& world, std::initializer_list<sf::Keyboard::Key> keys)
{
    for (const sf::Keyboard::Key key : keys)
        world.keyReleased(key);
}

TEST_F(WorldRules, TheSettingsPanelSetsRatesByTypingAndByStepsAndPicksCodingAndPreset)
{
    world.keyReleased(sf::Keyboard::R);
    ASSERT_TRUE(world.panels().settingsShown());

    for (const char c : std::string("0.5x"))
        world.panels().typed(static_cast<char32_t>(c));
    EXPECT_EQ(world.panels().settingsPanel().typedText(), "0.5");
    release(world, {sf::Keyboard::Enter});
    EXPECT_DOUBLE_EQ(world.sim.rules().mutationRate, 0.005);

    release(world, {sf::Keyboard::Down});
    for (const char c : std::string("80"))
        world.panels().typed(static_cast<char32_t>(c));
    release(world, {sf::Keyboard::Enter, sf::Keyboard::Right});
    EXPECT_DOUBLE_EQ(world.sim.rules().elitismRate, 0.81);
    release(world, {sf::Keyboard::Left});
    EXPECT_DOUBLE_EQ(world.sim.rules().elitismRate, 0.8);
    EXPECT_DOUBLE_EQ(world.sim.rules().mutationRate, 0.005) << "the panel's arrows are not the rate keys";

    release(world, {sf::Keyboard::Down, sf::Keyboard::Right});
    EXPECT_EQ(world.sim.rules().receptorCoding, Coding::linear);
    EXPECT_EQ(Presets::matching(world.sim.rules()), Presets::named("best"));

    release(world, {sf::Keyboard::Down, sf::Keyboard::Right});
    EXPECT_EQ(Presets::matching(world.sim.rules()), Presets::named("design"));
    release(world, {sf::Keyboard::Left});
    EXPECT_EQ(Presets::matching(world.sim.rules()), Presets::named("best"));

    // Escape closes the panel before anything else; R again works as well.
    world.panels().toggleLearning();
    world.keyReleased(sf::Keyboard::Escape);
    EXPECT_FALSE(world.panels().settingsShown());
    EXPECT_TRUE(world.panels().learningShown());
    world.keyReleased(sf::Keyboard::Up);
    EXPECT_DOUBLE_EQ(world.sim.rules().mutationRate, 0.006) << "closed, the arrows are the rate keys again";
}

// A rate typed past its bounds is taken as the bound, the one the arrow keys stop at.
TEST_F(WorldRules, TheSettingsPanelTakesATypedRateWithinItsBounds)
{
    const struct {
        int downs;
        const char* typed;
        double mutation;
        double elitism;
    } cases[] = {{0, "150", 0.999, 0.2}, {0, "0", 0.001, 0.2}, {0, "0.05", 0.001, 0.2}, {0, "12.5", 0.125, 0.2},
        {1, "100", 0.05, 0.99}, {1, "0.5", 0.05, 0.01}, {1, "42", 0.05, 0.42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestWorld typing;
        typing.keyReleased(sf::Keyboard::R);
        for (int i = 0; i < c.downs; ++i)
            typing.keyReleased(sf::Keyboard::Down);
        for (const char* typed = c.typed; *typed; ++typed)
            typing.panels().typed(static_cast<char32_t>(*typed));
        typing.keyReleased(sf::Keyboard::Enter);
        EXPECT_DOUBLE_EQ(typing.sim.rules().mutationRate, c.mutation);
        EXPECT_DOUBLE_EQ(typing.sim.rules().elitismRate, c.elitism);
    }
}

// The keys may carry a rate a rounding past its bound (79 Rights from 20 % end at 0.99000...07):
// a file saved there must still load, at the bound that its rules line names.
TEST_F(WorldRules, AFileSavedAtRatesTheKeysTookToTheirBoundsLoadsAgain)
{
    Rules linear = world.sim.rules();
    linear.receptorCoding = Coding::linear;
    world.changeRules(linear);
    for (int i = 0; i < 100; ++i) {
        world.keyReleased(sf::Keyboard::Right);
        world.keyReleased(sf::Keyboard::Down);
    }
    ASSERT_TRUE(world.savePopulation(file("keyed.txt")));
    EXPECT_EQ(TempFolder::contentsOf(file("keyed.txt")).rfind("Rules: --receptors linear --mutation 0.001 --elitism 0.99\n", 0),
        0u);

    TestWorld again;
    again.populate();
    ASSERT_TRUE(again.loadPopulation(file("keyed.txt"))) << again.errorText();
    EXPECT_EQ(again.sim.rules().mutationRate, 0.001);
    EXPECT_EQ(again.sim.rules().elitismRate, 0.99);
}

// A file whose rules line holds a value its rule does not take is refused whole, in one line that
// names the file and the rule's range.
TEST_F(WorldRules, AFileWhoseRulesLineIsOutOfBoundsIsRefused)
{
    ASSERT_TRUE(world.savePopulation(file("plain.txt")));
    const std::string line = "Rules: --receptors linear --hazard-sense 200000";
    {
        std::ofstream out(file("far.txt"), std::ios::binary);
        out << line << "\n" << TempFolder::contentsOf(file("plain.txt"));
    }
    const Rules before = world.sim.rules();
    EXPECT_FALSE(world.loadPopulation(file("far.txt")));
    EXPECT_EQ(world.sim.rules(), before);
    const std::string said = world.errorText();
    EXPECT_NE(said.find("far.txt"), std::string::npos) << said;
    EXPECT_NE(said.find("its rules line '" + line + "' does not read: --hazard-sense takes pixels from 0 to 100000, not '200000'"),
        std::string::npos)
        << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST_F(WorldRules, TheStatusTextHasOneLineMoreOnlyUnderOtherRules)
{
    StatusValues values;
    const std::string six = StatusText::compose(values);
    values.rulesLine = "Rules not the design's: --receptors linear";
    const std::string seven = StatusText::compose(values);
    EXPECT_EQ(seven, values.rulesLine + "\n" + six);
    const unsigned size = StatusText::characterSize;
    EXPECT_EQ(StatusText::position(1080, size, true).y + size, StatusText::position(1080, size).y);
}
}
