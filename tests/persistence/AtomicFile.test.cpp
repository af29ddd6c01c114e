/*
 * Checks that saving a file either replaces it whole or changes nothing, for both ways of writing
 * that AtomicFile offers. Each test loops over the two writers and repeats the same steps, so they
 * are held to the same results, permissions and error texts. Every check ends with a listing of
 * the test's own folder, where a forgotten temporary file would show up as an extra entry.
 */
#include "persistence/AtomicFile.hpp"

#include "support/AppTesting.hpp"
#include "support/FileSizeLimit.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

void createFile(const fs::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// The two ways to save: the usual one, and the one for file systems without unnamed files.
struct Writer {
    const char* name;
    Result<> (*write)(const std::string& path, const std::string& contents);
};
const Writer writers[] = {{"unnamed temporary file", &AtomicFile::write},
                          {"named temporary file", &AtomicFile::writeNamed}};

// Every test gets a folder of its own, so that leftover temporary files show up in a listing.
class AtomicFileTest : public testing::Test {
protected:
    TempFolder folder;
};

TEST_F(AtomicFileTest, CreatesTheFileWithTheUsualPermissions)
{
    struct Case {
        mode_t umask;
        fs::perms expected;
    };
    // The expected permissions are 0666 without the umask's bits: 022 gives 0644 and 027 gives
    // 0640. A temporary file made with private permissions and then moved into place would fail
    // here.
    const Case cases[] = {
        {022, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read},
        {027, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    for (const Writer& writer : writers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << writer.name << ", umask " << std::oct << c.umask);
            const fs::path path = folder.path / "pop.txt";
            // Each round has to create the file anew, or the permissions of the previous round's
            // file could affect the result.
            fs::remove(path);
            // The umask belongs to the whole process. It is put back right after the write and
            // before the first assertion, because a failed assertion leaves the test at once and
            // would pass the changed umask on to later tests.
            const mode_t before = ::umask(c.umask);
            const std::string error = writer.write(path.string(), "Generations:\n1\n").error();
            ::umask(before);

            ASSERT_EQ(error, "");
            EXPECT_EQ(TempFolder::contentsOf(path), "Generations:\n1\n");
            EXPECT_EQ(fs::status(path).permissions(), c.expected);
            EXPECT_EQ(folder.entries().size(), 1u);
        }
    }
}

TEST_F(AtomicFileTest, ReplacesALongerFileWhole)
{
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const fs::path path = folder.path / "auto.txt";
        // The old contents are far longer than the new four bytes, so writing over them without
        // cutting the file short would leave a tail of x's.
        createFile(path, std::string(10000, 'x'));

        ASSERT_TRUE(writer.write(path.string(), "new\n").ok());
        EXPECT_EQ(TempFolder::contentsOf(path), "new\n");
        EXPECT_EQ(folder.entries().size(), 1u);
    }
}

struct FailureCase {
    const char* name;
    // Prepares the folder and returns the path to write to.
    std::function<fs::path(const fs::path& folder)> prepare;
    std::string contents;
    std::string reason;
    bool limitFileSize;
};

// Lets GoogleTest print a case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << c.name;
}

// Uses WithParamInterface because AtomicFileTest is already a testing::Test; TestWithParam would
// bring in that base a second time.
class AtomicFileFailure : public AtomicFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(AtomicFileFailure, GivesTheReasonAndLeavesTheFolderAsItWas)
{
    const FailureCase& c = GetParam();
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        // The second writer must meet the same starting state as the first, so the folder is
        // emptied and prepared again for each.
        fs::remove_all(folder.path);
        fs::create_directory(folder.path);
        const fs::path path = c.prepare(folder.path);
        const auto before = folder.entries();

        std::string error;
        if (c.limitFileSize) {
            // The limit object lives only for this one write, so the listing and the next round
            // run without it.
            FileSizeLimit limit(16);
            error = writer.write(path.string(), c.contents).error();
        } else {
            error = writer.write(path.string(), c.contents).error();
        }

        EXPECT_EQ(error, c.reason);
        // Nothing new beside the path, and what was there before is byte for byte the same.
        EXPECT_EQ(folder.entries(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, AtomicFileFailure,
    testing::Values(
        FailureCase{"MissingFolder", [](const fs::path& folder) { return folder / "missing" / "pop.txt"; }, "new\n",
                    "No such file or directory", false},
        FailureCase{"ParentIsAFile",
                    [](const fs::path& folder) {
                        createFile(folder / "plain", "a file\n");
                        return folder / "plain" / "pop.txt";
                    },
                    "new\n", "Not a directory", false},
        FailureCase{"PathIsAFolder",
                    [](const fs::path& folder) {
                        fs::create_directory(folder / "saves");
                        createFile(folder / "saves" / "kept.txt", "kept\n");
                        return folder / "saves";
                    },
                    "new\n", "Is a directory", false},
        FailureCase{"WriteFailsPartWay",
                    [](const fs::path& folder) {
                        // This older save must survive a write that breaks off: the new contents
                        // are 4096 characters against a limit of 16.
                        createFile(folder / "auto.txt", "Generations:\n50\n");
                        return folder / "auto.txt";
                    },
                    std::string(4096, '7'), "File too large", true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}
