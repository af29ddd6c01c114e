#include "platform/PageOpener.hpp"

#include "support/AppTesting.hpp"
#include "support/PathOfOneFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;

/// A PATH that holds only a stand-in xdg-open ending with `status`, or none.
class PageOpenerTest : public PathOfOneFolder {
protected:
    void SetUp() override { usePath(folder.path.string()); }

    void standInEndingWith(int status)
    {
        const fs::path opener = folder.path / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nexit " << status << "\n";
        fs::permissions(opener, fs::perms::owner_all);
    }

    /// The failures counted until every opener has ended (at most a minute).
    int failuresOnceEnded(PageOpener& pages)
    {
        int failed = 0;
        for (int i = 0; i < 6000 && pages.running() > 0; ++i) {
            failed += pages.failures();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return failed + pages.failures();
    }

    TempFolder folder;
};

TEST_F(PageOpenerTest, AnOpenerThatFailsIsCountedOnceAndOneThatSucceedsNot)
{
    PageOpener pages;
    standInEndingWith(3);
    ASSERT_TRUE(pages.open("/app/help.html").ok());
    ASSERT_TRUE(pages.open("/app/help.html").ok());
    EXPECT_EQ(failuresOnceEnded(pages), 2);
    EXPECT_EQ(pages.failures(), 0);

    standInEndingWith(0);
    ASSERT_TRUE(pages.open("/app/help.html").ok());
    EXPECT_EQ(failuresOnceEnded(pages), 0);
    EXPECT_EQ(pages.running(), 0u);
}

// The stand-in opener writes the address it was given once the test lets it end: opening must
// return while the opener still runs, and hand it the address as one argument.
TEST_F(PageOpenerTest, TheOpenerIsGivenTheAddressAndNotWaitedFor)
{
    const fs::path go = folder.path / "go";
    const fs::path asked = folder.path / "asked";
    const fs::path opener = folder.path / "xdg-open";
    // Ten seconds at the most, so that an opener that was waited for still ends, too late.
    std::ofstream(opener) << "#!/bin/sh\ni=0\n"
                          << "while [ ! -e '" << go.string() << "' ] && [ $i -lt 1000 ]; do /bin/sleep 0.01; i=$((i+1)); done\n"
                          << "printf '%s\\n' \"$1\" > '" << asked.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);

    PageOpener pages;
    ASSERT_TRUE(pages.open("/app/the help.html").ok());
    EXPECT_FALSE(fs::exists(asked)) << "opening waited for the opener to end";
    EXPECT_EQ(pages.failures(), 0);
    EXPECT_EQ(pages.running(), 1u);

    std::ofstream(go.string()).put('\n');
    EXPECT_EQ(failuresOnceEnded(pages), 0);
    EXPECT_EQ(TempFolder::contentsOf(asked.string()), "/app/the help.html\n");
}

// An opener that is missing, or there but not a program, cannot start: opening fails, says why,
// and leaves nothing to look after.
TEST_F(PageOpenerTest, AnOpenerThatCannotStartFailsAndSaysWhy)
{
    const fs::path opener = folder.path / "xdg-open";
    const std::pair<bool, std::string> cases[] = {{false, "No such file or directory"}, {true, "Permission denied"}};
    for (const auto& [present, why] : cases) {
        if (present) {
            std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
            fs::permissions(opener, fs::perms::owner_read | fs::perms::owner_write);
        }
        PageOpener pages;
        const Result<> opened = pages.open("/app/help.html");
        ASSERT_FALSE(opened.ok()) << why;
        EXPECT_EQ(opened.error(), "xdg-open could not be started: " + why);
        EXPECT_EQ(pages.running(), 0u);
        EXPECT_EQ(pages.failures(), 0);
    }
}

}
