/*
 * One test claims a folder twice and checks the mark left behind; the other sets XDG_CONFIG_HOME
 * and checks which folder is derived from it.
 */
#include "platform/FirstStart.hpp"

#include "support/AppTesting.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(FirstStart, OnlyTheFirstClaimOfAFolderIsAFirstStartAndItLeavesTheMark)
{
    TempFolder folder;
    const std::string config = folder.dir() + "config/vivarium";
    EXPECT_TRUE(FirstStart::claim(config));
    EXPECT_TRUE(std::filesystem::exists(config + "/" + FirstStart::markName));
    EXPECT_FALSE(FirstStart::claim(config));
    EXPECT_FALSE(FirstStart::claim(""));
}

TEST(FirstStart, TheMarkLivesInTheUsersConfigurationFolder)
{
    const char* const config = std::getenv("XDG_CONFIG_HOME");
    // The value is copied, because setenv may invalidate the pointer that getenv returned.
    const std::string kept = config ? config : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(FirstStart::markFolder(), "/somewhere/config/vivarium");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to HOME.
    const char* const home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(FirstStart::markFolder(), std::string(home) + "/.config/vivarium");
    }
    if (config)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}
