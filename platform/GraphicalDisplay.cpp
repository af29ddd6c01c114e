#include "platform/GraphicalDisplay.hpp"

#include "platform/StandardErrorCatch.hpp"

#include <X11/Xlib.h>

#include <cstdlib>
#include <utility>

namespace {
/// What a refusing server says is a line or two; more is cut off.
constexpr std::size_t longestReason = 400;

/// The text on one line: runs of white space and control characters become one space.
std::string oneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        const bool blank = static_cast<unsigned char>(c) < ' ' || c == ' ' || c == '\x7f';
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line.substr(0, longestReason);
}
}

Result<GraphicalDisplay> GraphicalDisplay::open()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return Result<GraphicalDisplay>::failure("DISPLAY is not set; start Vivarium from a desktop session");
    StandardErrorCatch catching;
    Display* display = XOpenDisplay(name);
    const std::string refusal = oneLine(catching.release(longestReason));
    if (display)
        return GraphicalDisplay(display);
    const std::string problem = std::string("the X display '") + name + "' cannot be opened";
    return Result<GraphicalDisplay>::failure(refusal.empty() ? problem : problem + ": " + refusal);
}

GraphicalDisplay::GraphicalDisplay(_XDisplay* connection)
    : connection(connection)
{
}

GraphicalDisplay::GraphicalDisplay(GraphicalDisplay&& other) noexcept
    : connection(std::exchange(other.connection, nullptr))
{
}

GraphicalDisplay::~GraphicalDisplay()
{
    if (connection)
        XCloseDisplay(connection);
}
