#pragma once

#include "platform/StandardErrorCatch.hpp"

#include <string>

/// While it lives, what the graphics library says on standard error is held back; when it goes,
/// every line goes on to standard error but the ones that only say a driver cannot set vertical
/// sync, which the program never asks for and which would greet every start.
class GraphicsErrorFilter {
public:
    /// The line the library prints at every window's creation under a driver without vertical sync.
    static constexpr const char* verticalSyncLine = "Setting vertical sync not supported";

    GraphicsErrorFilter();
    ~GraphicsErrorFilter();
    GraphicsErrorFilter(const GraphicsErrorFilter&) = delete;
    GraphicsErrorFilter& operator=(const GraphicsErrorFilter&) = delete;

    /// The lines of `text` that go on: all but those of the vertical sync, each ending in a line
    /// feed.
    static std::string kept(const std::string& text);

private:
    StandardErrorCatch held;
};
