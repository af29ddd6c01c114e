#pragma once

#include "platform/Result.hpp"

struct _XDisplay;

/// A connection to the X display that DISPLAY names, held open while this lives. The window's
/// own connection then never meets a server that resets as its last client leaves (a virtual
/// screen started without -noreset turns clients away while it resets).
class GraphicalDisplay {
public:
    /// Opens the connection, trying again for a few seconds while a server on this machine is
    /// resetting; if it cannot be opened, why, in a few words for the user. What the
    /// X libraries would write on standard error about a refusal becomes part of the answer.
    static Result<GraphicalDisplay> open();

    GraphicalDisplay(GraphicalDisplay&& other) noexcept;
    GraphicalDisplay& operator=(GraphicalDisplay&&) = delete;
    GraphicalDisplay(const GraphicalDisplay&) = delete;
    GraphicalDisplay& operator=(const GraphicalDisplay&) = delete;
    ~GraphicalDisplay();

private:
    explicit GraphicalDisplay(_XDisplay* connection);

    _XDisplay* connection = nullptr;
};
