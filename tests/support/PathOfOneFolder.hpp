#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

/// A test whose PATH holds only one folder of its own (where a stand-in xdg-open goes), put back
/// as it was afterwards.
class PathOfOneFolder : public testing::Test {
protected:
    /// Points PATH at `folder`.
    void usePath(const std::string& folder)
    {
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        ASSERT_EQ(::setenv("PATH", folder.c_str(), 1), 0);
    }

    void TearDown() override
    {
        if (savedPath)
            ::setenv("PATH", savedPath->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    std::optional<std::string> savedPath;
};
