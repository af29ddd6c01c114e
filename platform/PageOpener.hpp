#pragma once

#include "platform/Result.hpp"

#include <string>
#include <sys/types.h>
#include <vector>

/// Opens pages in the user's browser with xdg-open, as children that the program looks after
/// without waiting: `failures` tells, turn after turn, how many of them ended without opening
/// their page (no browser at hand, no opener for the page).
class PageOpener {
public:
    PageOpener() = default;
    PageOpener(const PageOpener&) = delete;
    PageOpener& operator=(const PageOpener&) = delete;

    /// Starts xdg-open on `address`; fails, saying why, when it could not be started at all.
    Result<> open(const std::string& address);

    /// The openers that have ended with a failure since the last call; those that ended well are
    /// forgotten, those still running kept. Never waits.
    int failures();

    /// Openers started and not yet ended.
    std::size_t running() const { return children.size(); }

private:
    std::vector<pid_t> children;
};
