/*
 * Files with chosen ages are put into a temporary folder, PopulationShelf::list goes through that
 * folder, and the lines that PopulationShelf::describe makes of the entries are compared as a
 * whole, so that order, wording and omissions are checked at once.
 */
#include "persistence/PopulationShelf.hpp"

#include "support/AppTesting.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A folder of files, each written `age` seconds before the first one's time.
class PopulationShelfTest : public testing::Test {
protected:
    void write(const std::string& name, const std::string& text, int age)
    {
        std::ofstream(folder.dir() + name, std::ios::binary) << text;
        // The time is set after the temporary stream has been closed at the end of its statement;
        // text flushed later would replace the chosen time with the current one.
        fs::last_write_time(folder.dir() + name, now - std::chrono::seconds(age));
    }

    std::vector<std::string> listed() const
    {
        std::vector<std::string> lines;
        for (const ShelvedPopulation& entry : PopulationShelf::list(folder.dir()))
            lines.push_back(PopulationShelf::describe(entry));
        return lines;
    }

    TempFolder folder;
    const fs::file_time_type now = fs::file_time_type::clock::now();
};

TEST_F(PopulationShelfTest, ListsThePopulationsNewestFirstWithTheirGenerationAndLadybugs)
{
    write("old.txt", fileHeader(20) + fileChromosomes(22), 300);
    write("new.txt", fileHeader(61) + fileChromosomes(20), 10);
    write("no-generation.txt", "Genome length:\n3\nChromosome: 0\n1 2 3\n", 100);
    write("one.txt", "Generations:\n5\nChromosome: 0\n\n", 100);

    // Two files share the age of 100 seconds and are expected in name order. A chromosome with an
    // empty genes line still counts as a ladybug.
    EXPECT_EQ(listed(), (std::vector<std::string>{"new.txt  (generation 61, 20 ladybugs)",
                                                  "no-generation.txt  (no generation, 1 ladybug)",
                                                  "one.txt  (generation 5, 1 ladybug)",
                                                  "old.txt  (generation 20, 22 ladybugs)"}));
}

TEST_F(PopulationShelfTest, LeavesOutWhatHoldsNoPopulationOrCannotBeReadAndHiddenFiles)
{
    write("help.html", "<html><body>How to use it</body></html>\n", 1);
    write("empty.txt", "", 1);
    write("bad.txt", "Generations:\nmany\n", 1);
    // The content is a valid population, so only the leading dot can keep this file out.
    write(".hidden.txt", fileHeader(3) + fileChromosomes(20), 1);
    fs::create_directory(folder.dir() + "saves.txt");
    write("kept.txt", fileHeader(3) + fileChromosomes(20), 1);

    EXPECT_EQ(listed(), (std::vector<std::string>{"kept.txt  (generation 3, 20 ladybugs)"}));
}

TEST_F(PopulationShelfTest, AFolderThatCannotBeReadListsNothing)
{
    EXPECT_TRUE(PopulationShelf::list(folder.dir() + "missing/").empty());
}

}
