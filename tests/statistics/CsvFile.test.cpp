#include "statistics/CsvFile.hpp"

#include "statistics/CsvWriter.hpp"
#include "support/AppTesting.hpp"
#include "support/LabProgram.hpp"
#include "support/WithoutRootsFilePrivileges.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace {

const std::string statisticsHeader = std::string(CsvWriter::header) + "\n";
const std::string population = fileHeader(4) + fileChromosomes(20);
const std::string refusal = "its first line is not the header of Vivarium's statistics, so it is left as it is";

/// A file that --csv names: what it holds before (nothing for a missing file), and whether it
/// is replaced by the statistics.
struct Existing {
    const char* name;
    std::optional<std::string> contents;
    bool replaced;
};

void PrintTo(const Existing& c, std::ostream* os)
{
    *os << c.name;
}

const Existing existingFiles[] = {
    {"Missing", std::nullopt, true},
    {"Empty", "", true},
    {"EarlierStatistics", statisticsHeader + "0,20,35.5,4.5,5,6.25,-0.03125,0\n", true},
    {"HeaderWithoutLineFeed", std::string(CsvWriter::header), true},
    {"PopulationFile", population, false},
    {"OtherCsv", "a,b\n1,2\n", false},
    {"HeaderWithAnotherColumn", std::string(CsvWriter::header) + ",note\n0,20,1,1,0,1,,,x\n", false},
    {"OneBlankLine", "\n", false},
};

class CsvFileOpening : public testing::TestWithParam<Existing> {
protected:
    std::string path() const { return folder.dir() + "out.csv"; }

    TempFolder folder;
};

TEST_P(CsvFileOpening, ReplacesOnlyNothingOrEarlierStatisticsAndLeavesAnyOtherFileAsItWas)
{
    const Existing& existing = GetParam();
    if (existing.contents)
        std::ofstream(path(), std::ios::binary) << *existing.contents;
    std::ofstream file;
    const Result<> opened = CsvFile::openStatistics(file, path());
    file.close();
    if (existing.replaced) {
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_EQ(TempFolder::contentsOf(path()), statisticsHeader);
    } else {
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), refusal);
        EXPECT_EQ(TempFolder::contentsOf(path()), *existing.contents);
    }
}

INSTANTIATE_TEST_SUITE_P(CsvFile, CsvFileOpening, testing::ValuesIn(existingFiles),
    [](const testing::TestParamInfo<Existing>& info) { return std::string(info.param.name); });

TEST(CsvFile, AFileThatCannotBeReadIsLeftAsItIs)
{
    TempFolder folder;
    const std::string path = folder.dir() + "locked.txt";
    std::ofstream(path) << population;
    // Anyone may look into the folder and write the file; nobody but root may read it. (The
    // unprivileged test keeps root's group, so the group's bits count too.)
    using std::filesystem::perms;
    std::filesystem::permissions(folder.path, perms::owner_all | perms::group_exec | perms::others_exec);
    std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write);
    {
        WithoutRootsFilePrivileges unprivileged;
        ASSERT_FALSE(unprivileged.failed());
        std::ofstream file;
        const Result<> opened = CsvFile::openStatistics(file, path);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(),
            "it cannot be read to see whether it holds Vivarium's statistics (Permission denied), so it is left as it is");
    }
    EXPECT_EQ(TempFolder::contentsOf(path), population);
}

/// The window program and the lab, each given --csv on a command line: how each says that it
/// leaves a file as it was, and how it ends once the file is opened.
struct CsvProgram {
    const char* program;
    /// The rest of the command line after --csv FILE, and the shell's prefix before it.
    const char* arguments;
    const char* prefix;
    /// The start of the refusal, before the file's name.
    const char* refused;
    int statusWhenOpened;
};

void PrintTo(const CsvProgram& c, std::ostream* os)
{
    *os << c.program;
}

class CsvOfTheProgram : public LabProgram, public testing::WithParamInterface<CsvProgram> {};

TEST_P(CsvOfTheProgram, RefusesToReplaceAPopulationFileWithStatusTwoAndOneLine)
{
    const CsvProgram& c = GetParam();
    program = c.program;
    const std::string copy = file("copy2.txt");
    std::ofstream(copy, std::ios::binary) << population;
    EXPECT_EQ(launch("--csv " + copy + " " + c.arguments, c.prefix), 2) << err;
    EXPECT_EQ(err, c.refused + copy + "': " + refusal + "\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(TempFolder::contentsOf(copy), population);

    // An earlier file of statistics is replaced as before.
    const std::string earlier = file("earlier.csv");
    std::ofstream(earlier, std::ios::binary) << statisticsHeader << "0,20,35.5,4.5,5,6.25,-0.03125,0\n";
    EXPECT_EQ(launch("--csv " + earlier + " " + c.arguments, c.prefix), c.statusWhenOpened) << err;
    EXPECT_EQ(TempFolder::contentsOf(earlier), statisticsHeader);
}

// The window program checks its files before it looks for a display: without one it ends with
// status 1 once the file is opened, and no window is needed.
INSTANTIATE_TEST_SUITE_P(CsvFile, CsvOfTheProgram,
    testing::Values(CsvProgram{"vivarium", "", "env -u DISPLAY", "vivarium: could not write '", 1},
        CsvProgram{"vivarium-lab", "--generations 0 --seed 1", "", "vivarium-lab: cannot write '", 0}),
    [](const testing::TestParamInfo<CsvProgram>& info) {
        return std::string(info.param.program) == "vivarium" ? std::string("Window") : std::string("Lab");
    });

} // namespace
