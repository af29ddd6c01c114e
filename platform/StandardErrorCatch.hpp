#pragma once

#include <cstddef>
#include <string>

/// While it lives (or until `release`), what anything in the process writes on standard error
/// (file descriptor 2), such as a library that prints its own complaints, goes into a pipe instead
/// of the terminal. The pipe's writing end does not block, so a long text is cut short rather than
/// hang the program.
class StandardErrorCatch {
public:
    StandardErrorCatch();
    ~StandardErrorCatch();
    StandardErrorCatch(const StandardErrorCatch&) = delete;
    StandardErrorCatch& operator=(const StandardErrorCatch&) = delete;

    /// Puts standard error back and gives what was written on it, at most `limit` bytes; empty
    /// after the first call, or when the catch could not be set up.
    std::string release(std::size_t limit);

private:
    int saved = -1;
    int readEnd = -1;
};
