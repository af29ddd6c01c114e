/*
 * Each text is given to GraphicsErrorFilter::kept, and what comes back must equal the text without
 * its vertical sync lines.
 */
#include "platform/GraphicsErrorFilter.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FilterCase {
    const char* name;
    std::string said;
    std::string passed;
};

class GraphicsErrorFilterKept : public testing::TestWithParam<FilterCase> {};

TEST_P(GraphicsErrorFilterKept, DropsOnlyTheVerticalSyncLines)
{
    EXPECT_EQ(GraphicsErrorFilter::kept(GetParam().said), GetParam().passed);
}

// Filtering goes by whole lines, and a kept last line comes back with a line feed even if it had
// none: "first\nlast" grows by one character. Empty input stays empty and does not turn into a
// blank line.
INSTANTIATE_TEST_SUITE_P(
    Texts, GraphicsErrorFilterKept,
    testing::Values(FilterCase{"Nothing", "", ""},
                    FilterCase{"OnlyTheSyncLine", "Setting vertical sync not supported\n", ""},
                    FilterCase{"OthersGoOnInOrder",
                               "Setting vertical sync not supported\nFailed to load image \"x.png\"\n"
                               "Setting vertical sync not supported\nafter\n",
                               "Failed to load image \"x.png\"\nafter\n"},
                    FilterCase{"ALastLineWithoutItsLineFeed", "first\nlast", "first\nlast\n"}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

}
