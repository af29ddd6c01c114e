/*
 * Pins the order of the font paths offered: the program's own fonts folder first, system folders
 * after it.
 */
#include "ui/FontLocator.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FontLocator, LooksBesideTheProgramFirstThenAmongTheSystemsFonts)
{
    const std::vector<std::string> files = FontLocator::candidates("/opt/vivarium/");
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files.front(), "/opt/vivarium/fonts/DejaVuSans.ttf");
    for (std::size_t i = 1; i < files.size(); ++i) {
        // Searching backwards from position 0 can match only there, so this checks the path's
        // prefix.
        EXPECT_EQ(files[i].rfind("/usr/share/fonts/", 0), 0u) << files[i];
        EXPECT_NE(files[i].find("DejaVuSans.ttf"), std::string::npos) << files[i];
    }
}

TEST(FontLocator, AProgramOfUnknownFolderLooksInTheWorkingFolder)
{
    EXPECT_EQ(FontLocator::candidates("").front(), "fonts/DejaVuSans.ttf");
}

}
