/*
 * Each path string is given to directoryOfPath, and the result must be the part up to and
 * including its last slash.
 */
#include "platform/ExecutablePath.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct PathCase {
    const char* path;
    const char* directory;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << '"' << c.path << "\" gives \"" << c.directory << '"';
}

class DirectoryOfPath : public ::testing::TestWithParam<PathCase> {
};

} // namespace

TEST_P(DirectoryOfPath, KeepsEverythingUpToTheLastSeparator)
{
    EXPECT_EQ(directoryOfPath(GetParam().path), GetParam().directory);
}

// Because the slash is kept, a file name can be appended directly. Without a slash the result is
// empty, which leaves such a name relative to the current folder. A backslash does not separate,
// and a doubled slash is not shortened.
INSTANTIATE_TEST_SUITE_P(
    Paths, DirectoryOfPath,
    ::testing::Values(PathCase{"/usr/local/bin/vivarium", "/usr/local/bin/"},
                      PathCase{"build/vivarium", "build/"},
                      PathCase{"vivarium", ""},
                      PathCase{"", ""},
                      PathCase{"/x", "/"},
                      PathCase{"/", "/"},
                      PathCase{"games/vivarium/", "games/vivarium/"},
                      PathCase{"games//vivarium", "games//"},
                      // A folder may have a backslash in its name.
                      PathCase{"/home/ann/a\\b/vivarium", "/home/ann/a\\b/"},
                      PathCase{"a\\vivarium", ""}));
