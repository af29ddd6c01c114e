#include "platform/BrowserLauncher.hpp"

#include "support/AppTesting.hpp"
#include "support/PathOfOneFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

void writeScript(const fs::path& file, const std::string& text, fs::perms permissions)
{
    std::ofstream(file) << text;
    fs::permissions(file, permissions);
}

/// The opener is looked up on PATH: each test points PATH at a folder of its own and puts the
/// old value back afterwards.
class BrowserLauncher : public PathOfOneFolder {
protected:
    void SetUp() override { usePath(folder.path.string()); }

    TempFolder folder;
    fs::path opener = folder.path / "xdg-open";
};

/// What stands at the opener's place on PATH when it cannot be started.
struct UnusableOpener {
    const char* name;
    void (*make)(const fs::path& opener);
};

void PrintTo(const UnusableOpener& opener, std::ostream* out)
{
    *out << opener.name;
}

class BrowserLauncherWithoutOpener : public BrowserLauncher,
                                     public ::testing::WithParamInterface<UnusableOpener> {
};

} // namespace

TEST_P(BrowserLauncherWithoutOpener, ReportsThatTheOpenerDidNotStart)
{
    GetParam().make(opener);

    EXPECT_FALSE(openInBrowser("file:///nowhere/help.html"));
}

INSTANTIATE_TEST_SUITE_P(
    PathFolders, BrowserLauncherWithoutOpener,
    ::testing::Values(
        UnusableOpener{"Missing", [](const fs::path&) {}},
        UnusableOpener{"NotExecutable",
                       [](const fs::path& file) {
                           writeScript(file, "#!/bin/sh\nexit 0\n",
                                       fs::perms::owner_read | fs::perms::owner_write);
                       }},
        UnusableOpener{"AFolder", [](const fs::path& file) { fs::create_directory(file); }}),
    [](const ::testing::TestParamInfo<UnusableOpener>& info) { return std::string(info.param.name); });

TEST_F(BrowserLauncher, StartedOpenerGetsExactlyTheAddressAsOneArgument)
{
    // The stand-in writes each argument on a line of its own, then marks that it has finished;
    // the address holds what a shell would split or expand.
    const fs::path arguments = folder.path / "arguments";
    const fs::path finished = folder.path / "finished";
    writeScript(opener,
                "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + arguments.string() + "'\n: > '"
                    + finished.string() + "'\n",
                fs::perms::owner_all);
    const std::string address = "file:///tmp/help page/index.html?a=1&b=$HOME;*";

    EXPECT_TRUE(openInBrowser(address));

    // The opener runs on its own, unwaited for: give it all the time a slow machine needs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(finished) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(finished)) << "the stand-in opener never ran";
    EXPECT_EQ(TempFolder::contentsOf(arguments), address + "\n");
}
