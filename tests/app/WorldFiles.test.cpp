/*
 * Checks what a world's saves and loads do to files, to the simulation and to the console streams.
 * The first fixture calls the save and load functions with a path and keeps what they wrote to
 * standard error; the one derived from it runs the button commands, which prompt on a console fed
 * from a string. Failed and cancelled operations are held against a snapshot of the population
 * taken before them.
 */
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

class WorldFiles : public WorldWithFiles {
protected:
    // Loads with standard error caught in `errors`.
    bool load(const std::string& path)
    {
        // Cleared first, so that `errors` holds this call's text alone and nothing left by an
        // earlier one.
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

    // Replaced by each load, save or dialogue run, so it must be read before the next one.
    std::string errors;
};

TEST_F(WorldFiles, AFileOfNoPopulationIsSaidToHoldNoneAndKeepsTheLearningHistory)
{
    // Gives the history something to lose: an accepted load would start it afresh.
    GenerationRecord record;
    record.generation = 0;
    world.learning.add(record);
    // The version is compared as well as the record count, since a history cleared and filled
    // again could have the same count.
    const unsigned long history = world.learning.version();
    writeFile("help.html", "<html><body>How to use it</body></html>\n");

    EXPECT_FALSE(load(pathOf("help.html")));

    EXPECT_EQ(errors, "Could not load a population from '" + pathOf("help.html") +
                          "': it holds no population (no generation and no chromosome)\n");
    EXPECT_EQ(world.learning.version(), history);
    EXPECT_EQ(world.learning.records().size(), 1u);
}

// What the saves and loads of the program say goes to standard error, one line each; what the
// line says is the simulation's and the store's (tests/simulation/PopulationFiles).
TEST_F(WorldFiles, FailedSavesAndLoadsSayWhyOnStandardErrorOnly)
{
    // A directory standing where the file should go makes the save fail whatever the user's
    // permissions.
    fs::create_directory(folder.path / "saves");
    const PopulationSnapshot before(world.sim);

    EXPECT_FALSE(save(pathOf("saves")));
    EXPECT_EQ(errors, "Could not save the population to '" + pathOf("saves") + "': Is a directory\n");
    EXPECT_FALSE(load(pathOf("missing.txt")));
    EXPECT_EQ(errors, "Could not load a population from '" + pathOf("missing.txt") + "': No such file or directory\n");
    EXPECT_EQ(world.printedText(), "");
    EXPECT_TRUE(PopulationSnapshot(world.sim) == before);

    EXPECT_TRUE(save(pathOf("pop.txt")));
    EXPECT_TRUE(load(pathOf("pop.txt")));
    // This is the load's text only, as `load` clears what the save before it left.
    EXPECT_EQ(errors, "");
    EXPECT_EQ(world.printedText(), "") << "a load under the same rules says nothing";
}

// The save and load buttons' console dialogues, with the console played by strings.
class WorldFilesDialogue : public WorldFiles {
protected:
    // Runs the commands one after the other on one console input; returns what they printed.
    std::string answer(const std::string& input, std::initializer_list<void (World::*)()> commands)
    {
        // The input is typed once for all the commands, so what one leaves unread is what the next
        // one gets.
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
    // A real population under the name `abort`: a load that took the word as a file name would
    // succeed and bring in generation 99.
    writeFile("abort", fileHeader(99) + fileChromosomes(20));
    const PopulationSnapshot before(world.sim);
    const auto entries = folder.entries();

    EXPECT_EQ(answer("abort\n", {&World::onSave}), savePrompt);
    // The spaces around the word do not keep it from cancelling.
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

    // Moves the world away from the saved generation, so that the 5 found after loading can only
    // have come from the file.
    atGeneration(world.sim, 40);
    EXPECT_EQ(answer("Abort\n", {&World::onLoad}), loadPrompt);
    EXPECT_EQ(world.sim.generation(), 5);
}

TEST_F(WorldFilesDialogue, OnlyTheFirstWordOfALineIsUsedAndTheNextPromptTakesTheNextLine)
{
    // Stands under the line's second word, so that a save wrongly using that word would overwrite
    // it and show.
    writeFile("beta", fileHeader(321) + fileChromosomes(20));
    const std::string kept = TempFolder::contentsOf(folder.path / "beta");

    // The first save takes `alpha` and drops the rest of its line; the second reads `abort` and
    // cancels. Had `beta` stayed in the input, the second save would have taken it as its name.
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
    // With no line to read, each command prints its prompt once and gives up, without asking
    // again.
    EXPECT_EQ(answer("", {&World::onSave, &World::onLoad}), savePrompt + loadPrompt);
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_TRUE(PopulationSnapshot(world.sim) == before);
}

}
