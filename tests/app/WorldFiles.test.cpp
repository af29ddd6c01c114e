#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/PromptTexts.hpp"
#include "support/ReliabilityTesting.hpp"
#include "support/TestWorld.hpp"
#include "support/WorldWithFiles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string noPopulation = "it holds no population (no generation and no chromosome)";

bool isRandomGene(double gene)
{
    const double tenths = gene * 10.0;
    return gene >= -10.0 && gene <= 9.9 && std::fabs(tenths - std::round(tenths)) < 1e-9;
}

class WorldFiles : public WorldWithFiles {
protected:
    // Loads with standard error caught in `errors`.
    bool load(const std::string& path)
    {
        world.clearConsole();
        const bool loaded = world.loadPopulation(path);
        errors = world.errorText();
        return loaded;
    }

    bool save(const std::string& path)
    {
        world.clearConsole();
        const bool saved = world.savePopulation(path);
        errors = world.errorText();
        return saved;
    }

    void expectConsistent() const
    {
        ASSERT_EQ(world.sim.bugIds.size(), world.sim.population.size());
        for (std::size_t i = 0; i < world.sim.bugIds.size(); ++i)
            EXPECT_EQ(world.sim.actors.find(world.sim.bugIds[i]), &Simulation::bugOf(world.sim.population[i]));
    }

    std::string errors;
};

TEST_F(WorldFiles, SaveThenLoadRestoresTheGenerationAndEveryGene)
{
    world.sim.generation = 1234;
    const PopulationSnapshot saved(world.sim);
    ASSERT_TRUE(save(pathOf("pop.txt")));
    EXPECT_EQ(errors, "");
    EXPECT_EQ(lineCount(TempFolder::contentsOf(pathOf("pop.txt"))), 44);

    world.sim.generation = 0;
    for (Chromosome* chromosome : world.sim.population)
        std::fill(chromosome->genes.begin(), chromosome->genes.end(), 0.0);
    ASSERT_TRUE(load(pathOf("pop.txt")));
    EXPECT_EQ(errors, "");

    EXPECT_EQ(world.sim.generation, 1234);
    ASSERT_EQ(world.sim.population.size(), 20u);
    for (std::size_t c = 0; c < 20; ++c)
        for (std::size_t g = 0; g < 65; ++g)
            // A tenth count divided by ten is the double nearest to the one-decimal text written.
            ASSERT_EQ(world.sim.population[c]->genes[g], std::round(saved.genes[c][g] * 10.0) / 10.0) << c << "," << g;
}

TEST_F(WorldFiles, SavingAgainReplacesTheFileWhole)
{
    world.sim.addBugs(5);
    ASSERT_TRUE(save(pathOf("pop.txt")));
    world.sim.generation = 6;
    for (int i = 0; i < 5; ++i)
        world.sim.population.pop_back();
    ASSERT_TRUE(save(pathOf("pop.txt")));
    const std::string text = TempFolder::contentsOf(pathOf("pop.txt"));
    EXPECT_EQ(text.rfind("Generations:\n6\nGenome length:\n65\nChromosome: 0\n", 0), 0u);
    EXPECT_EQ(lineCount(text), 4 + 2 * 25);
    EXPECT_EQ(folder.entries().size(), 1u);
}

struct CountCase {
    std::size_t inFile;
    std::size_t populationAfter;
};

void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.inFile << " in the file, " << c.populationAfter << " after";
}

class WorldFilesCounts : public WorldFiles, public testing::WithParamInterface<CountCase> {};

TEST_P(WorldFilesCounts, ThePopulationGrowsByPairsToHoldEveryChromosomeOfTheFile)
{
    const CountCase& c = GetParam();
    const PopulationSnapshot before(world.sim);
    writeFile("pop.txt", fileHeader(77) + fileChromosomes(c.inFile));

    ASSERT_TRUE(load(pathOf("pop.txt")));

    EXPECT_EQ(world.sim.generation, 77);
    ASSERT_EQ(world.sim.population.size(), c.populationAfter);
    expectConsistent();
    for (std::size_t i = 0; i < c.populationAfter; ++i) {
        const std::vector<double>& loaded = world.sim.population[i]->genes;
        ASSERT_EQ(loaded.size(), 65u);
        for (std::size_t g = 0; g < 65; ++g) {
            if (i < c.inFile)
                EXPECT_EQ(loaded[g], fileGene(i, g)) << i << "," << g;
            else if (i < before.genes.size())
                EXPECT_EQ(loaded[g], before.genes[i][g]) << i << "," << g;
            else
                EXPECT_TRUE(isRandomGene(loaded[g])) << i << "," << g << ": " << loaded[g];
        }
    }
    for (std::size_t i = before.genes.size(); i < c.populationAfter; ++i)
        EXPECT_DOUBLE_EQ(Simulation::bugOf(world.sim.population[i]).energy, 2202.9071700822983);
}

INSTANTIATE_TEST_SUITE_P(Chromosomes, WorldFilesCounts,
                         testing::Values(CountCase{24, 24}, CountCase{21, 22}, CountCase{20, 20}, CountCase{10, 20},
                                         CountCase{0, 20}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return "From" + std::to_string(info.param.inFile);
                         });

struct LengthCase {
    const char* name;
    int genomeLength;
    std::size_t offered;
    std::size_t replaced;
};

std::ostream& operator<<(std::ostream& out, const LengthCase& c)
{
    return out << c.name;
}

class WorldFilesGenomeLength : public WorldFiles, public testing::WithParamInterface<LengthCase> {};

TEST_P(WorldFilesGenomeLength, OnlyTheGenesTheFileOffersUpToTheLengthAreReplaced)
{
    const LengthCase& c = GetParam();
    const PopulationSnapshot before(world.sim);
    writeFile("pop.txt", fileHeader(8, std::to_string(c.genomeLength)) + fileChromosomes(3, c.offered));

    ASSERT_TRUE(load(pathOf("pop.txt")));

    for (std::size_t i = 0; i < 20; ++i) {
        const std::vector<double>& loaded = world.sim.population[i]->genes;
        ASSERT_EQ(loaded.size(), 65u);
        for (std::size_t g = 0; g < 65; ++g)
            EXPECT_EQ(loaded[g], i < 3 && g < c.replaced ? fileGene(i, g) : before.genes[i][g]) << i << "," << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, WorldFilesGenomeLength,
                         testing::Values(LengthCase{"TenOfSixtyFive", 10, 65, 10},
                                         LengthCase{"SeventyOfSeventy", 70, 70, 65},
                                         LengthCase{"ShortLines", 65, 7, 7},
                                         LengthCase{"ZeroTakesNone", 0, 65, 0},
                                         LengthCase{"NegativeTakesNone", -4, 65, 0}),
                         [](const testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

TEST_F(WorldFiles, AChromosomeBeforeAnyGenomeLengthCountsButTakesNoGenes)
{
    const PopulationSnapshot before(world.sim);
    writeFile("pop.txt", "Generations:\n9\nChromosome: 0\n1 2 3\nGenome length:\n65\n" + fileChromosomes(2));

    ASSERT_TRUE(load(pathOf("pop.txt")));

    EXPECT_EQ(world.sim.population[0]->genes, before.genes[0]);
    // The file's "Chromosome: 0" after the length is the second one met, so it goes to position 1.
    for (std::size_t g = 0; g < 65; ++g) {
        EXPECT_EQ(world.sim.population[1]->genes[g], fileGene(0, g));
        EXPECT_EQ(world.sim.population[2]->genes[g], fileGene(1, g));
    }
    EXPECT_EQ(world.sim.population[3]->genes, before.genes[3]);
}

TEST_F(WorldFiles, ChromosomesWithoutAnyGenomeLengthStillAddLadybugs)
{
    const PopulationSnapshot before(world.sim);
    std::string text = "Generations:\n9\n";
    for (int c = 0; c < 21; ++c)
        text += "Chromosome: " + std::to_string(c) + "\n1 2 3\n";
    writeFile("pop.txt", text);

    ASSERT_TRUE(load(pathOf("pop.txt")));

    ASSERT_EQ(world.sim.population.size(), 22u);
    expectConsistent();
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(world.sim.population[i]->genes, before.genes[i]);
}

struct RefusedCase {
    const char* name;
    std::string text;
    // The line's end after "Could not load a population from 'PATH': ".
    std::string reason;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c)
{
    return out << c.name;
}

// A valid file of 24 chromosomes whose line `line` (counting from 1) is replaced.
std::string withLine(std::size_t line, const std::string& replacement)
{
    std::istringstream in(fileHeader(60) + fileChromosomes(24));
    std::string result;
    std::string text;
    for (std::size_t number = 1; std::getline(in, text); ++number)
        result += (number == line ? replacement : text) + "\n";
    return result;
}

class WorldFilesRefused : public WorldFiles, public testing::WithParamInterface<RefusedCase> {};

TEST_P(WorldFilesRefused, AMalformedFileChangesNothingAndSaysWhyOnOneLine)
{
    const PopulationSnapshot before(world.sim);
    writeFile("bad.txt", GetParam().text);

    EXPECT_FALSE(load(pathOf("bad.txt")));

    EXPECT_TRUE(PopulationSnapshot(world.sim) == before) << "a refused file changed the world";
    EXPECT_EQ(world.sim.invariantViolation(), "");
    EXPECT_EQ(world.sim.bugIds.size(), 20u);
    EXPECT_EQ(world.sim.actors.entries.size(), 20u);
    EXPECT_EQ(errors, "Could not load a population from '" + pathOf("bad.txt") + "': " + GetParam().reason + "\n");
}

// The reader's refusals of the file's text are its own table's (tests/persistence/PopulationFile);
// here one of them travels up, and the rules of the world's own.
INSTANTIATE_TEST_SUITE_P(
    Files, WorldFilesRefused,
    testing::Values(RefusedCase{"TheReadersRefusal", withLine(6, "1 nan 3"), "line 6: 'nan' is not a finite number"},
                    // The bad value stands after the chromosomes that would have added ladybugs.
                    RefusedCase{"BadGeneInTheLastChromosome", withLine(52, "1 2 3 zz"), "line 52: 'zz' is not a number"},
                    RefusedCase{"GenerationThatCannotGoOn", withLine(2, "2147483647"),
                                "generation 2147483647 is too large to go on from"},
                    // Files that read whole but hold neither a generation nor a chromosome.
                    RefusedCase{"Empty", "", noPopulation},
                    RefusedCase{"OneWord", "hello\n", noPopulation},
                    RefusedCase{"AWebPage", "<!DOCTYPE html>\n<html><body><p>Help</p></body></html>\n", noPopulation},
                    RefusedCase{"OnlyAGenomeLength", "Genome length:\n65\n", noPopulation}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(WorldFiles, AFileOfNoPopulationIsSaidToHoldNoneAndKeepsTheLearningHistory)
{
    GenerationRecord record;
    record.generation = 0;
    world.learning.add(record);
    const unsigned long history = world.learning.version();
    writeFile("help.html", "<html><body>How to use it</body></html>\n");

    EXPECT_FALSE(load(pathOf("help.html")));

    EXPECT_EQ(errors, "Could not load a population from '" + pathOf("help.html") +
                          "': it holds no population (no generation and no chromosome)\n");
    EXPECT_EQ(world.learning.version(), history);
    EXPECT_EQ(world.learning.records().size(), 1u);
}

TEST_F(WorldFiles, AGenerationAloneIsAPopulationToGoOnFrom)
{
    const PopulationSnapshot before(world.sim);
    writeFile("late.txt", "Generations:\n77\n");
    ASSERT_TRUE(load(pathOf("late.txt"))) << errors;
    EXPECT_EQ(world.sim.generation, 77);
    EXPECT_EQ(PopulationSnapshot(world.sim).genes, before.genes);
}

TEST_F(WorldFiles, TheLargestGenerationThatCanStillGoOnIsTaken)
{
    writeFile("pop.txt", withLine(2, "2147483646"));
    ASSERT_TRUE(load(pathOf("pop.txt")));
    EXPECT_EQ(world.sim.generation, 2147483646);
}

TEST_F(WorldFiles, AFileThatCannotBeOpenedChangesNothing)
{
    fs::create_directory(folder.path / "saves");
    const PopulationSnapshot before(world.sim);
    const std::pair<std::string, std::string> cases[] = {
        {pathOf("missing.txt"), "No such file or directory"},
        {pathOf("saves"), "Is a directory"},
        {pathOf("saves/"), "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(load(path));
        EXPECT_EQ(errors, "Could not load a population from '" + path + "': " + reason + "\n");
    }
    EXPECT_TRUE(PopulationSnapshot(world.sim) == before);
    EXPECT_EQ(world.sim.invariantViolation(), "");
}

struct SaveFailureCase {
    const char* name;
    // Prepares the folder and returns the name to save to.
    std::function<std::string(World& world, const fs::path& folder)> prepare;
    // The line's end after "Could not save the population to 'PATH': ".
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const SaveFailureCase& c)
{
    return out << c.name;
}

class WorldFilesSaveFailure : public WorldFiles, public testing::WithParamInterface<SaveFailureCase> {};

TEST_P(WorldFilesSaveFailure, SaysWhyOnOneLineAndLeavesTheFolderAsItWas)
{
    const SaveFailureCase& c = GetParam();
    const std::string path = pathOf(c.prepare(world, folder.path));
    const auto before = folder.entries();

    EXPECT_FALSE(save(path));

    EXPECT_EQ(errors, "Could not save the population to '" + path + "': " + c.reason + "\n");
    EXPECT_EQ(folder.entries(), before);
}

// The writer's failures are its own table's (tests/persistence/AtomicFile); here one of them
// travels up, and the simulation's own refusal.
INSTANTIATE_TEST_SUITE_P(
    Causes, WorldFilesSaveFailure,
    testing::Values(SaveFailureCase{"TheWritersFailure",
                                    [](World&, const fs::path& folder) {
                                        fs::create_directory(folder / "saves");
                                        std::ofstream(folder / "saves" / "kept.txt") << "kept\n";
                                        return "saves";
                                    },
                                    "Is a directory"},
                    SaveFailureCase{"NoLadybugs",
                                    [](World& world, const fs::path& folder) {
                                        std::ofstream(folder / "pop.txt") << "Generations:\n3\n";
                                        world.sim.population.clear();
                                        return "pop.txt";
                                    },
                                    "there are no ladybugs"}),
    [](const testing::TestParamInfo<SaveFailureCase>& info) { return info.param.name; });

// The save and load buttons' console dialogues, with the console played by strings.
class WorldFilesDialogue : public WorldFiles {
protected:
    // Runs the commands one after the other on one console input; returns what they printed.
    std::string answer(const std::string& input, std::initializer_list<void (World::*)()> commands)
    {
        world.clearConsole();
        world.type(input);
        for (auto command : commands)
            (world.*command)();
        errors = world.errorText();
        return world.printedText();
    }
};

TEST_F(WorldFilesDialogue, AbortCancelsBothDialogues)
{
    writeFile("abort", fileHeader(99) + fileChromosomes(20));
    const PopulationSnapshot before(world.sim);
    const auto entries = folder.entries();

    EXPECT_EQ(answer("abort\n", {&World::onSave}), savePrompt);
    EXPECT_EQ(answer("  abort  \n", {&World::onLoad}), loadPrompt);

    EXPECT_EQ(folder.entries(), entries);
    EXPECT_TRUE(PopulationSnapshot(world.sim) == before);
    EXPECT_EQ(errors, "");
}

TEST_F(WorldFilesDialogue, AbortWithACapitalIsAFileName)
{
    EXPECT_EQ(answer("Abort\n", {&World::onSave}), savePrompt);
    const std::string text = TempFolder::contentsOf(folder.path / "Abort");
    EXPECT_EQ(text.rfind("Generations:\n5\nGenome length:\n65\n", 0), 0u) << text;

    world.sim.generation = 40;
    EXPECT_EQ(answer("Abort\n", {&World::onLoad}), loadPrompt);
    EXPECT_EQ(world.sim.generation, 5);
}

TEST_F(WorldFilesDialogue, OnlyTheFirstWordOfALineIsUsedAndTheNextPromptTakesTheNextLine)
{
    writeFile("beta", fileHeader(321) + fileChromosomes(20));
    const std::string kept = TempFolder::contentsOf(folder.path / "beta");

    EXPECT_EQ(answer("alpha beta\nabort\n", {&World::onSave, &World::onSave}),
              savePrompt + "Only the first word counts: the file name is 'alpha'.\n" + savePrompt);

    EXPECT_EQ(TempFolder::contentsOf(folder.path / "alpha").rfind("Generations:\n5\n", 0), 0u);
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "beta"), kept);
    EXPECT_EQ(folder.entries().size(), 2u);
    EXPECT_EQ(errors, "");
}

TEST_F(WorldFilesDialogue, AtTheEndOfTheInputNothingIsSavedOrLoaded)
{
    const PopulationSnapshot before(world.sim);
    EXPECT_EQ(answer("", {&World::onSave, &World::onLoad}), savePrompt + loadPrompt);
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_TRUE(PopulationSnapshot(world.sim) == before);
}

}
