#pragma once

#include "support/AppTesting.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

/// vivarium-lab itself (or the window program, when `program` says so), run from a shell as a
/// person runs it, in a folder of the test's own.
class LabProgram : public testing::Test {
protected:
    /// Runs the program with `arguments` under the shell's `prefix` (such as `ctrlCAfter`), its
    /// output and errors into files; the exit status.
    int launch(const std::string& arguments, const std::string& prefix = {})
    {
        const std::string command = prefix + " " + std::string(VIVARIUM_BINARY_DIR) + "/" + program + " " + arguments
            + " >" + file("out.txt") + " 2>" + file("err.txt") + " </dev/null";
        const int status = std::system(command.c_str());
        out = TempFolder::contentsOf(file("out.txt"));
        err = TempFolder::contentsOf(file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string file(const std::string& name) const { return folder.dir() + name; }

    /// The executable in the build folder that `launch` runs.
    std::string program = "vivarium-lab";
    TempFolder folder;
    std::string out;
    std::string err;
};

/// The shell's prefix that presses Ctrl-C on the program `seconds` after it has begun to catch
/// it, passing its own exit status on.
inline std::string ctrlCAfter(int seconds)
{
    return "bash " + std::string(VIVARIUM_SOURCE_DIR) + "/tests/scripts/ctrl_c_once_caught.sh " + std::to_string(seconds);
}
