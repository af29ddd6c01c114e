#include "lab/LabRun.hpp"
#include "simulation/Presets.hpp"
#include "simulation/RulesLine.hpp"
#include "support/AppTesting.hpp"
#include "support/TestWorld.hpp"
#include "ui/StatusText.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
// fast maths, says so, and shows them in the status line's rules; its own save carries the line on.
// A population bred under other search rules goes on only under them: the lab refuses it without
// them in one line naming them, and the program takes them from the file.
TEST_F(WorldRules, AFileBredUnderOtherSearchRulesGoesOnOnlyUnderThem)
{
    LabOptions bred;
    bred.search.tournamentSize = 3;
    bred.search.placements = 2;
    bred.save = file("searched.txt");
    ASSERT_EQ(lab(bred), LabRun::done) << labErrors;

    LabOptions plain;
    plain.load = bred.save;
    EXPECT_EQ(lab(plain), LabRun::refused);
    EXPECT_NE(labErrors.find("was bred under the search rules '--tournament 3 --placements 2', not 'of Vivarium'"),
        std::string::npos)
        << labErrors;
    EXPECT_EQ(std::count(labErrors.begin(), labErrors.end(), '\n'), 1) << labErrors;

    ASSERT_TRUE(world.loadPopulation(bred.save));
    EXPECT_EQ(world.sim.rules().search, bred.search);
}

TEST_F(WorldRules, AFileBredWithTheFastMathsSwitchesTheProgramToThemAndShowsIt)
{
    LabOptions bred;
    bred.fastMath = true;
    bred.save = file("fast.txt");
    ASSERT_EQ(lab(bred), LabRun::done) << labErrors;
    EXPECT_EQ(TempFolder::contentsOf(bred.save).rfind("Rules: --fast-math\nGenerations:\n", 0), 0u);

    ASSERT_TRUE(world.loadPopulation(bred.save)) << world.errorText();
    EXPECT_TRUE(world.sim.rules().fastMath);
    EXPECT_NE(world.printedText().find("under its own rules: --fast-math."), std::string::npos) << world.printedText();
    EXPECT_EQ(RulesLine::options(world.sim.rules()), "--fast-math") << "the status line's rules";
    ASSERT_TRUE(world.savePopulation(file("again.txt")));
    EXPECT_EQ(TempFolder::contentsOf(file("again.txt")).rfind("Rules: --fast-math\n", 0), 0u);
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

// What the settings window asks for is put in force: counts in the toolbar's bounds, respawning,
// speed, threads and rules.
TEST_F(WorldRules, TheSettingsWindowsRequestsArePutInForce)
{
    SettingsRequest more;
    more.food = 8;
    more.ladybugs = 26;
    more.hazards = 2;
    more.respawn = true;
    more.speed = 4;
    more.threads = 1;
    Rules best = Presets::named("best")->rules;
    more.rules = best;
    world.applySettings(more);
    EXPECT_EQ(world.sim.foodCount(), 8u);
    EXPECT_EQ(world.sim.ladybugCount(), 26u);
    EXPECT_EQ(world.sim.hazardCount(), 2u);
    EXPECT_TRUE(world.sim.respawnsFood());
    EXPECT_EQ(world.speed, 4);
    EXPECT_EQ(world.sim.threads(), 1);
    EXPECT_EQ(world.sim.rules(), best);
    EXPECT_EQ(world.settingsState().ladybugs, 26);

    SettingsRequest fewer;
    fewer.food = 1;
    fewer.ladybugs = 2;
    fewer.hazards = 0;
    world.applySettings(fewer);
    EXPECT_EQ(world.sim.foodCount(), 5u) << "the field keeps 5 food items";
    EXPECT_EQ(world.sim.ladybugCount(), 20u) << "and 20 ladybugs";
    EXPECT_EQ(world.sim.hazardCount(), 0u);
    EXPECT_TRUE(world.sim.invariantViolation().empty()) << world.sim.invariantViolation();
}

// A new coding starts a new learning history: the settings window says so inside itself while it is
// shown, and a notice says so otherwise.
TEST_F(WorldRules, ANewCodingIsToldInsideTheSettingsWindowWhileItIsShown)
{
    Rules linear = world.sim.rules();
    linear.receptorCoding = Coding::linear;
    world.keyReleased(sf::Keyboard::R);
    ASSERT_TRUE(world.panels().settingsShown());
    SettingsRequest recode;
    recode.rules = linear;
    world.applySettings(recode);
    EXPECT_NE(world.settingsState().historyNote.find("the learning history starts anew"), std::string::npos);
    EXPECT_EQ(world.panels().notice().text(), "") << "not over the window";

    world.keyReleased(sf::Keyboard::R);
    recode.rules = Rules{};
    world.applySettings(recode);
    EXPECT_NE(world.panels().notice().text().find("Receptor coding now design"), std::string::npos);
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
