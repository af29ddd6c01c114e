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

TEST_F(PageOpenerTest, WithoutAnOpenerNothingStarts)
{
    PageOpener pages;
    EXPECT_FALSE(pages.open("/app/help.html").ok());
    EXPECT_EQ(pages.running(), 0u);
}

}
