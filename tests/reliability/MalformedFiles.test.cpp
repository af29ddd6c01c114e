#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/ReliabilityTesting.hpp"
#include "support/TestWorld.hpp"
#include "support/WithoutRootsFilePrivileges.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A world of 20 ladybugs at generation 5, as the program has it after its set-up.
class MalformedFiles : public testing::Test {
protected:
    void SetUp() override
    {
        world.populate();
        atGeneration(world.sim, 5);
    }

    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder.path / name, std::ios::binary) << text;
        return (folder.path / name).string();
    }

    // Loads with standard error caught in `errors`.
    bool load(const std::string& path)
    {
        world.clearConsole();
        const bool loaded = world.loadPopulation(path);
        errors = world.errorText();
        return loaded;
    }

    void expectRefusedUnchanged(const std::string& path, const PopulationSnapshot& before, const std::string& reason)
    {
        EXPECT_EQ(world.sim.invariantViolation(), "");
        EXPECT_TRUE(PopulationSnapshot(world.sim) == before) << "a refused file changed the world";
        EXPECT_EQ(world.sim.actors().entries.size(), 25u);
        EXPECT_EQ(lineCount(errors), 1) << errors;
        EXPECT_NE(errors.find(path), std::string::npos) << errors;
        EXPECT_NE(errors.find(reason), std::string::npos) << errors;
    }

    TempFolder folder;
    TestWorld world{23};
    std::string errors;
};

// What a loaded file must have changed; `before` is the world before the load.
using LoadedCheck = std::function<void(const World& world, const PopulationSnapshot& before)>;

struct FileCase {
    const char* name;
    std::function<std::string()> text;
    LoadedCheck loaded;
};

std::ostream& operator<<(std::ostream& out, const FileCase& c)
{
    return out << c.name;
}

// Generation `generation`, and chromosomes 0..count-1 hold the file's genes.
LoadedCheck fileGenesIn(std::size_t count, int generation)
{
    return [count, generation](const World& world, const PopulationSnapshot&) {
        EXPECT_EQ(world.sim.generation(), generation);
        ASSERT_GE(world.sim.population().size(), count);
        for (std::size_t c = 0; c < count; ++c)
            for (std::size_t g = 0; g < networkGeneCount; ++g)
                ASSERT_EQ(world.sim.population()[c].genes[g], fileGene(c, g)) << c << "," << g;
    };
}

// The first genes of chromosome 0 are `first`; the rest of the population is as it was.
LoadedCheck firstGenes(std::vector<double> first)
{
    return [first](const World& world, const PopulationSnapshot& before) {
        ASSERT_EQ(world.sim.population().size(), 20u);
        std::vector<double> expected = before.genes[0];
        std::copy(first.begin(), first.end(), expected.begin());
        EXPECT_EQ(world.sim.population()[0].genes, expected);
        for (std::size_t c = 1; c < 20; ++c)
            EXPECT_EQ(world.sim.population()[c].genes, before.genes[c]) << c;
    };
}

class MalformedFileCases : public MalformedFiles, public testing::WithParamInterface<FileCase> {};

// The files that the reader refuses are its own table's (tests/persistence/PopulationFile); the
// world's refusals, and one of the reader's carried up, are WorldFiles's.
TEST_P(MalformedFileCases, LoadsByTheRulesAndTheWorldStaysWhole)
{
    const FileCase& c = GetParam();
    const std::string path = write("population.txt", c.text());
    const PopulationSnapshot before(world.sim);

    const bool loaded = load(path);

    EXPECT_TRUE(loaded) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(world.sim.invariantViolation(), "");
    c.loaded(world, before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFileCases,
    testing::Values(
        FileCase{"OnlyAHeader", [] { return fileHeader(50); },
                 [](const World& world, const PopulationSnapshot& before) {
                     EXPECT_EQ(world.sim.generation(), 50);
                     EXPECT_EQ(PopulationSnapshot(world.sim).genes, before.genes);
                 }},
        FileCase{"NegativeGenomeLength", [] { return fileHeader(8, "-65") + fileChromosomes(22); },
                 [](const World& world, const PopulationSnapshot& before) {
                     // The chromosomes count and add a pair, but take no genes.
                     ASSERT_EQ(world.sim.population().size(), 22u);
                     for (std::size_t c = 0; c < 20; ++c)
                         EXPECT_EQ(world.sim.population()[c].genes, before.genes[c]) << c;
                 }},
        FileCase{"HugeGenomeLength",
                 [] { return fileHeader(8, "2147483647") + "Chromosome: 0\n" + fileGenesLine(0, 80) + "\n"; },
                 fileGenesIn(1, 8)},
        FileCase{"ChromosomeAsTheLastLine", [] { return fileHeader(9) + fileChromosomes(20) + "Chromosome: 20\n"; },
                 [](const World& world, const PopulationSnapshot& before) {
                     fileGenesIn(20, 9)(world, before);
                     // The 21st chromosome adds a pair of ladybugs, which keep their own genes.
                     EXPECT_EQ(world.sim.population().size(), 22u);
                 }},
        FileCase{"ChromosomeAsTheLastLineWithoutLineFeed", [] { return fileHeader(9) + "Chromosome: 0"; },
                 [](const World& world, const PopulationSnapshot& before) {
                     EXPECT_EQ(world.sim.generation(), 9);
                     EXPECT_EQ(PopulationSnapshot(world.sim).genes, before.genes);
                 }},
        // Only spaces part the genes; a tab is white space that a number may start after or end at.
        FileCase{"Tabs", [] { return fileHeader(9) + "Chromosome: 0\n1\t2\t3 \t4 5\t\n"; }, firstGenes({1, 4, 5})},
        FileCase{"CarriageReturnLineEnds",
                 [] {
                     std::string text = fileHeader(12) + fileChromosomes(20);
                     std::string crlf;
                     for (char ch : text)
                         crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
                     return crlf;
                 },
                 fileGenesIn(20, 12)},
        FileCase{"CarriageReturnsInsideALine", [] { return fileHeader(9) + "Chromosome: 0\n1\r2 3\r 4\r\n"; },
                 firstGenes({1, 3, 4})},
        FileCase{"UnderflowingGeneIsZero", [] { return fileHeader(9) + "Chromosome: 0\n1e-999 -1e-999 2\n"; },
                 firstGenes({0.0, -0.0, 2})},
        FileCase{"NumbersFollowedByText",
                 [] { return "Generations:\n61st\nGenome length:\n3 genes\nChromosome: 0\n1.5abc -2e1x 0x10p 7\n"; },
                 [](const World& world, const PopulationSnapshot& before) {
                     EXPECT_EQ(world.sim.generation(), 61);
                     firstGenes({1.5, -20, 16})(world, before);
                 }},
        FileCase{"ThousandsOfChromosomes", [] { return fileHeader(70) + fileChromosomes(5001); },
                 [](const World& world, const PopulationSnapshot& before) {
                     ASSERT_EQ(world.sim.population().size(), 5002u);
                     fileGenesIn(5001, 70)(world, before);
                 }},
        FileCase{"FiftyMegabytes",
                 [] {
                     // A long line without a keyword and a great many short ones, around a
                     // valid population.
                     std::string text = fileHeader(33);
                     text.reserve(50u << 20);
                     text += std::string(20u << 20, '7') + "\n";
                     while (text.size() < (50u << 20))
                         text += "nothing to see here 1 2 3\n";
                     return text + fileChromosomes(22);
                 },
                 fileGenesIn(22, 33)}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// The largest generation a file may bring is one below the largest int; as generations go on
// ending the counter stops at the largest int instead of overflowing.
TEST_F(MalformedFiles, AGenerationLoadedNearTheCountersEndStopsThere)
{
    ASSERT_TRUE(load(write("late.txt", fileHeader(INT_MAX - 1) + fileChromosomes(20)))) << errors;
    for (int end = 1; end <= 3; ++end) {
        // A generation ends at the next step when no ladybug has energy left.
        world.sim.endGenerationAtNextStep();
        world.stepBy(0.0f);
        EXPECT_EQ(world.sim.generation(), INT_MAX) << "after " << end << " generation ends";
    }
    EXPECT_EQ(world.sim.invariantViolation(), "");
}

// A named pipe blocks its reader until a writer comes and never ends while one stays; a device
// such as /dev/zero never ends at all. The load runs in a child process, which an alarm ends if
// it waits; the child's exit status says whether the pipe was refused on one line and nothing
// changed.
TEST_F(MalformedFiles, ANamedPipeIsRefusedOnOneLineWithoutWaitingForIt)
{
    constexpr unsigned patienceSeconds = 20;
    const std::string path = (folder.path / "pipe.txt").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const PopulationSnapshot before(world.sim);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(patienceSeconds);
        const bool refused = !load(path);
        const bool whole = world.sim.invariantViolation().empty() && PopulationSnapshot(world.sim) == before;
        const bool oneLine = lineCount(errors) == 1 && errors.find(path) != std::string::npos &&
            errors.find("not a regular file") != std::string::npos;
        std::fputs(errors.c_str(), stderr);
        ::_exit(refused && whole && oneLine ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the load waits for the pipe";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the pipe was not refused on one line saying why, or the world changed";
}

TEST_F(MalformedFiles, AFileWithoutReadPermissionIsRefusedOnOneLine)
{
    const std::string path = write("locked.txt", fileHeader(99) + fileChromosomes(24));
    fs::permissions(path, fs::perms::owner_write);
    // Another user must be able to reach the file, so that only the file's own bits stop it.
    fs::permissions(folder.path, fs::perms::owner_all | fs::perms::others_exec);
    const PopulationSnapshot before(world.sim);

    bool loaded = true;
    {
        WithoutRootsFilePrivileges unprivileged;
        if (unprivileged.failed())
            GTEST_SKIP() << "running as root without the right to change its file-system user id";
        loaded = load(path);
    }

    EXPECT_FALSE(loaded);
    expectRefusedUnchanged(path, before, "Permission denied");
}

}
