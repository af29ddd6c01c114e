#pragma once

#include <sstream>
#include <streambuf>

/// While it lives, what the graphics library says on its error stream is held back; when it goes,
/// every line goes on where it went before (standard error) but the ones that only say a driver
/// cannot set vertical sync, which the program never asks for and which would greet every start.
class GraphicsErrorFilter {
public:
    /// The line the library prints at every window's creation under a driver without vertical sync.
    static constexpr const char* verticalSyncLine = "Setting vertical sync not supported";

    GraphicsErrorFilter();
    ~GraphicsErrorFilter();
    GraphicsErrorFilter(const GraphicsErrorFilter&) = delete;
    GraphicsErrorFilter& operator=(const GraphicsErrorFilter&) = delete;

private:
    std::ostringstream held;
    std::streambuf* previous;
};
