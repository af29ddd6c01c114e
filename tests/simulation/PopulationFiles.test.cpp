/*
 * Checks how a simulation's population goes to a text file and back: what a save writes, what a
 * load replaces, and which texts and paths are refused. The fixture joins `PopulationStore`, which
 * is given the path, to `writePopulation` and `applyPopulation`, which deal with the contents, by
 * passing callbacks. A test either saves a world and examines the result, or writes a text of its
 * own into the temporary folder and loads it. Where a load must leave something alone, a
 * `PopulationSnapshot` taken beforehand is what the world is compared with. The parameterized
 * fixtures derive from the same base, so their cases also start from 20 ladybugs.
 */
#include "simulation/Simulation.hpp"

#include "persistence/PopulationStore.hpp"
#include "support/AppTesting.hpp"
#include "support/ReliabilityTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Four refusal cases expect this same ending, and it is compared word for word.
const std::string noPopulation = "it holds no population (no generation and no chromosome)";

// Recognises a gene that a new ladybug may have been given at random: a whole number of tenths
// from -10.0 to 9.9.
bool isRandomGene(double gene)
{
    // Most tenths have no exact double, so the scaled gene is compared with the nearest whole
    // number: 0.3 passes as 3, while 0.35 scales to 3.5 and fails.
    const double tenths = gene * 10.0;
    return gene >= -10.0 && gene <= 9.9 && std::fabs(tenths - std::round(tenths)) < 1e-9;
}

/// A simulation of 20 ladybugs at generation 5, its population files read and written through
/// `PopulationStore` in a folder of its own, as the program and the lab read and write them.
class PopulationFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The argument counts pairs, so 10 gives the 20 ladybugs that the tests' positions and
        // line counts rely on.
        world.addBugs(10);
        atGeneration(world, 5);
    }

    Result<> load(const std::string& path) { return loadInto(world, path); }

    // Takes the simulation as an argument so that a test can load into a second world as well as
    // the fixture's own.
    static Result<> loadInto(Simulation& simulation, const std::string& path)
    {
        // The simulation's verdict is returned through the store, so the caller sees a refusal by
        // either of them in one `Result`.
        return PopulationStore::load(path, [&simulation](const PopulationStore::Read& read) {
            return simulation.applyPopulation(read.contents, read.firstLine);
        });
    }

    static Result<> saveFrom(const Simulation& simulation, const std::string& path)
    {
        // The simulation writes to the stream that the store hands it; returning its result lets
        // the store learn that a population was refused, as it is when there are no ladybugs.
        return PopulationStore::save(path, [&simulation](std::ostream& out) { return simulation.writePopulation(out); });
    }

    // Joins by plain concatenation, so `dir()` has to end in a separator; a trailing slash in
    // `name` is kept.
    std::string pathOf(const std::string& name) const { return folder.dir() + name; }

    void writeFile(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps line ends exactly as given. The unnamed stream is closed at the end of
        // the statement, so the text is in the file before a load opens it.
        std::ofstream(pathOf(name), std::ios::binary) << text;
    }

    TempFolder folder;
    TestSimulation world{11};
};

} // namespace

TEST_F(PopulationFiles, SaveThenLoadRestoresTheGenerationAndEveryGene)
{
    // A number that neither `SetUp` nor the second world has, so finding it there later shows that
    // it came from the file.
    atGeneration(world, 1234);
    const PopulationSnapshot saved(world);
    ASSERT_TRUE(saveFrom(world, pathOf("pop.txt")));
    // Four header lines and two for each chromosome: 4 + 2 * 20 = 44.
    EXPECT_EQ(lineCount(TempFolder::contentsOf(pathOf("pop.txt"))), 44);

    // Another simulation of as many ladybugs takes it.
    TestSimulation other(12);
    other.addBugs(10);
    // The two worlds must differ beforehand, or a load that did nothing could pass.
    ASSERT_NE(PopulationSnapshot(other), saved);
    ASSERT_TRUE(loadInto(other, pathOf("pop.txt")));

    EXPECT_EQ(other.generation(), 1234);
    ASSERT_EQ(other.population().size(), 20u);
    for (std::size_t c = 0; c < 20; ++c)
        for (std::size_t g = 0; g < 65; ++g)
            // A tenth count divided by ten is the double nearest to the one-decimal text written.
            ASSERT_EQ(other.population()[c].genes[g], std::round(saved.genes[c][g] * 10.0) / 10.0) << c << "," << g;
}

TEST_F(PopulationFiles, TheWrittenTextIsThePopulationInBreedingOrderWithoutARulesLineUnderTheProgramsRules)
{
    // Ending generation 5 moves the world on to 6, the number in the expected header, and the step
    // of no time does so without simulating further.
    world.endGenerationAtNextStep();
    ASSERT_TRUE(world.step(0.0f).generationEnd);
    std::ostringstream expected;
    expected << "Generations:\n6\nGenome length:\n65\n";
    for (std::size_t i = 0; i < world.population().size(); ++i) {
        expected << "Chromosome: " << i << "\n";
        // A space follows each gene but the one at index 64, which is followed by the line end, so
        // no line has a trailing space.
        for (std::size_t g = 0; g < 65; ++g)
            expected << world.population()[i].genes[g] << (g + 1 < 65 ? " " : "\n");
    }
    std::ostringstream written;
    ASSERT_TRUE(world.writePopulation(written));
    EXPECT_EQ(written.str(), expected.str());

    std::ostringstream noted;
    // A note takes a line of its own above the header, and the rest must stay the same byte for
    // byte.
    ASSERT_TRUE(world.writePopulation(noted, "a note"));
    EXPECT_EQ(noted.str(), "a note\n" + expected.str());
}

// The second population is smaller than the first, so text left over from the longer file would
// show in the line count.
TEST_F(PopulationFiles, SavingAgainReplacesTheFileWhole)
{
    // Five more pairs make 30 ladybugs, which is 64 lines in the first save.
    world.addBugs(5);
    ASSERT_TRUE(saveFrom(world, pathOf("pop.txt")));
    atGeneration(world, 6);
    // Each call removes a pair, so two calls leave 26 ladybugs and the second save has 4 + 2 * 26
    // = 56 lines.
    ASSERT_TRUE(world.removeBugs());
    ASSERT_TRUE(world.removeBugs());
    ASSERT_TRUE(saveFrom(world, pathOf("pop.txt")));
    const std::string text = TempFolder::contentsOf(pathOf("pop.txt"));
    // `rfind` from position 0 can match only at the start, so this asks whether the text begins
    // with the header.
    EXPECT_EQ(text.rfind("Generations:\n6\nGenome length:\n65\nChromosome: 0\n", 0), 0u);
    EXPECT_EQ(lineCount(text), 4 + 2 * 26);
    // A single entry also means that saving left no helper file beside the population.
    EXPECT_EQ(folder.entries().size(), 1u);
}

namespace {

struct CountCase {
    std::size_t inFile;
    std::size_t populationAfter;
};

// GoogleTest finds this through the argument's namespace and uses it to describe a failing case.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.inFile << " in the file, " << c.populationAfter << " after";
}

class PopulationFilesCounts : public PopulationFiles, public testing::WithParamInterface<CountCase> {};

} // namespace

// Loading never shrinks the population: a file of 10 leaves 20 ladybugs, and a file of 21 adds a
// whole pair to reach 22.
TEST_P(PopulationFilesCounts, ThePopulationGrowsByPairsToHoldEveryChromosomeOfTheFile)
{
    const CountCase& c = GetParam();
    const PopulationSnapshot before(world);
    writeFile("pop.txt", fileHeader(77) + fileChromosomes(c.inFile));

    ASSERT_TRUE(load(pathOf("pop.txt")));

    EXPECT_EQ(world.generation(), 77);
    ASSERT_EQ(world.population().size(), c.populationAfter);
    EXPECT_EQ(world.invariantViolation(), "");
    for (std::size_t i = 0; i < c.populationAfter; ++i) {
        const std::vector<double>& loaded = world.population()[i].genes;
        ASSERT_EQ(loaded.size(), 65u);
        for (std::size_t g = 0; g < 65; ++g) {
            // A position's genes have one of three sources. With 21 in the file, positions 0 to 20
            // take the file's genes and 21, the spare half of the new pair, has random ones. With
            // 10 in the file, positions 10 to 19 keep what they had.
            if (i < c.inFile)
                EXPECT_EQ(loaded[g], fileGene(i, g)) << i << "," << g;
            else if (i < before.genes.size())
                EXPECT_EQ(loaded[g], before.genes[i][g]) << i << "," << g;
            else
                EXPECT_TRUE(isRandomGene(loaded[g])) << i << "," << g << ": " << loaded[g];
        }
    }
    // Covers just the ladybugs that the load added; with 20 or fewer in the file the loop does not
    // run.
    for (std::size_t i = before.genes.size(); i < c.populationAfter; ++i)
        EXPECT_DOUBLE_EQ(world.population()[i].energy, 2202.9071700822983);
}

// The counts stand for two whole new pairs, an odd one over, an exact fit, too few, and a header
// with no chromosomes at all.
INSTANTIATE_TEST_SUITE_P(Chromosomes, PopulationFilesCounts,
                         testing::Values(CountCase{24, 24}, CountCase{21, 22}, CountCase{20, 20}, CountCase{10, 20},
                                         CountCase{0, 20}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return "From" + std::to_string(info.param.inFile);
                         });

namespace {

// `offered` is the number of genes on each chromosome's line. `replaced` is the smallest of the
// stated length, `offered` and the simulation's 65, or zero when the length is negative: 70 and 70
// give 65, while 65 and 7 give 7.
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

class PopulationFilesGenomeLength : public PopulationFiles, public testing::WithParamInterface<LengthCase> {};

} // namespace

// The file holds three chromosomes, so the ladybugs from position 3 on must be untouched, and so
// must the genes from `replaced` on in the first three. With `ShortLines`, genes 0 to 6 come from
// the file and 7 to 64 stay.
TEST_P(PopulationFilesGenomeLength, OnlyTheGenesTheFileOffersUpToTheLengthAreReplaced)
{
    const LengthCase& c = GetParam();
    const PopulationSnapshot before(world);
    writeFile("pop.txt", fileHeader(8, std::to_string(c.genomeLength)) + fileChromosomes(3, c.offered));

    ASSERT_TRUE(load(pathOf("pop.txt")));

    for (std::size_t i = 0; i < 20; ++i) {
        const std::vector<double>& loaded = world.population()[i].genes;
        ASSERT_EQ(loaded.size(), 65u);
        for (std::size_t g = 0; g < 65; ++g)
            EXPECT_EQ(loaded[g], i < 3 && g < c.replaced ? fileGene(i, g) : before.genes[i][g]) << i << "," << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, PopulationFilesGenomeLength,
                         testing::Values(LengthCase{"TenOfSixtyFive", 10, 65, 10},
                                         LengthCase{"SeventyOfSeventy", 70, 70, 65},
                                         LengthCase{"ShortLines", 65, 7, 7},
                                         LengthCase{"ZeroTakesNone", 0, 65, 0},
                                         LengthCase{"NegativeTakesNone", -4, 65, 0}),
                         [](const testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

TEST_F(PopulationFiles, AChromosomeBeforeAnyGenomeLengthCountsButTakesNoGenes)
{
    const PopulationSnapshot before(world);
    writeFile("pop.txt", "Generations:\n9\nChromosome: 0\n1 2 3\nGenome length:\n65\n" + fileChromosomes(2));

    ASSERT_TRUE(load(pathOf("pop.txt")));

    EXPECT_EQ(world.population()[0].genes, before.genes[0]);
    // The file's "Chromosome: 0" after the length is the second one met, so it goes to position 1.
    for (std::size_t g = 0; g < 65; ++g) {
        EXPECT_EQ(world.population()[1].genes[g], fileGene(0, g));
        EXPECT_EQ(world.population()[2].genes[g], fileGene(1, g));
    }
    // Three chromosomes were met in all, so position 3 is the first that the file does not reach.
    EXPECT_EQ(world.population()[3].genes, before.genes[3]);
}

// The 21 chromosomes give no genes without a length, yet each needs a ladybug, so the 20 grow by
// one pair to 22.
TEST_F(PopulationFiles, ChromosomesWithoutAnyGenomeLengthStillAddLadybugs)
{
    const PopulationSnapshot before(world);
    std::string text = "Generations:\n9\n";
    for (int c = 0; c < 21; ++c)
        text += "Chromosome: " + std::to_string(c) + "\n1 2 3\n";
    writeFile("pop.txt", text);

    ASSERT_TRUE(load(pathOf("pop.txt")));

    ASSERT_EQ(world.population().size(), 22u);
    EXPECT_EQ(world.invariantViolation(), "");
    // Stops at 20 because the added pair has no earlier genes to compare with.
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(world.population()[i].genes, before.genes[i]);
}

namespace {

struct RefusedCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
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
    // `getline` drops the line end, so it is put back after each line, replaced or not.
    for (std::size_t number = 1; std::getline(in, text); ++number)
        result += (number == line ? replacement : text) + "\n";
    return result;
}

class PopulationFilesRefused : public PopulationFiles, public testing::WithParamInterface<RefusedCase> {};

} // namespace

TEST_P(PopulationFilesRefused, AMalformedFileChangesNothingAndSaysWhyOnOneLine)
{
    const PopulationSnapshot before(world);
    writeFile("bad.txt", GetParam().text);

    const Result<> loaded = load(pathOf("bad.txt"));

    ASSERT_FALSE(loaded);
    EXPECT_TRUE(PopulationSnapshot(world) == before) << "a refused file changed the simulation";
    EXPECT_EQ(world.invariantViolation(), "");
    // Most of the malformed texts hold 24 chromosomes, four more than the world; ladybugs added
    // before the refusal would show in these two counts.
    EXPECT_EQ(world.ladybugCount(), 20u);
    EXPECT_EQ(world.actors().entries.size(), 20u);
    EXPECT_EQ(loaded.error(), "Could not load a population from '" + pathOf("bad.txt") + "': " + GetParam().reason);
}

// The reader's refusals of the file's text are its own table's (tests/persistence/PopulationFile);
// here one of them travels up, and the rules of the simulation's own.
INSTANTIATE_TEST_SUITE_P(
    Files, PopulationFilesRefused,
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

// A generation is enough without chromosomes: the number changes and the genes stay, whereas a
// genome length alone is refused.
TEST_F(PopulationFiles, AGenerationAloneIsAPopulationToGoOnFrom)
{
    const PopulationSnapshot before(world);
    writeFile("late.txt", "Generations:\n77\n");
    const Result<> loaded = load(pathOf("late.txt"));
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(world.generation(), 77);
    EXPECT_EQ(PopulationSnapshot(world).genes, before.genes);
}

// One below the largest 32-bit integer: it can be raised once more without overflow, while
// 2147483647 is refused.
TEST_F(PopulationFiles, TheLargestGenerationThatCanStillGoOnIsTaken)
{
    writeFile("pop.txt", withLine(2, "2147483646"));
    ASSERT_TRUE(load(pathOf("pop.txt")));
    EXPECT_EQ(world.generation(), 2147483646);
}

TEST_F(PopulationFiles, AFileThatCannotBeOpenedChangesNothing)
{
    // Gives the load a path that exists but is a folder, to set beside the missing one.
    fs::create_directory(folder.path / "saves");
    const PopulationSnapshot before(world);
    const std::pair<std::string, std::string> cases[] = {
        {pathOf("missing.txt"), "No such file or directory"},
        {pathOf("saves"), "Is a directory"},
        {pathOf("saves/"), "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const Result<> loaded = load(path);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), "Could not load a population from '" + path + "': " + reason);
    }
    // One comparison after the loop covers all three attempts, since none of them may change
    // anything.
    EXPECT_TRUE(PopulationSnapshot(world) == before);
    EXPECT_EQ(world.invariantViolation(), "");
}

// The writer's failures are its own table's (tests/persistence/AtomicFile); here one of them
// travels up, and the simulation's own refusal.
TEST_F(PopulationFiles, AFailedSaveSaysWhyOnOneLineAndLeavesTheFolderAsItWas)
{
    // Both targets already exist, a folder with a file in it and an earlier population, so a
    // failed save has something it could harm.
    fs::create_directory(folder.path / "saves");
    std::ofstream(folder.path / "saves" / "kept.txt") << "kept\n";
    std::ofstream(folder.path / "pop.txt") << "Generations:\n3\n";
    const auto before = folder.entries();

    const Result<> intoAFolder = saveFrom(world, pathOf("saves"));
    ASSERT_FALSE(intoAFolder);
    EXPECT_EQ(intoAFolder.error(), "Could not save the population to '" + pathOf("saves") + "': Is a directory");

    // No ladybugs are added here, so the refusal comes from the simulation and not from the path,
    // which could be written.
    const TestSimulation empty;
    const Result<> nothing = saveFrom(empty, pathOf("pop.txt"));
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error(), "Could not save the population to '" + pathOf("pop.txt") + "': there are no ladybugs");
    std::ostringstream written;
    EXPECT_FALSE(empty.writePopulation(written));
    EXPECT_EQ(written.str(), "") << "a refused population writes nothing";

    // Compared after both failures, so an entry added or lost by either would show.
    EXPECT_EQ(folder.entries(), before);
}
