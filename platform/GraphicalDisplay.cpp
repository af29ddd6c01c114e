#include "platform/GraphicalDisplay.hpp"

#include "platform/StandardErrorCatch.hpp"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

namespace {
/// What a refusing server says is a line or two; more is cut off.
constexpr std::size_t longestReason = 400;

/// A server that resets as its last client leaves turns connections away, without a word, for
/// the moment it takes; one that is there is tried again for this long before the program gives up.
constexpr std::chrono::milliseconds resetPatience{3000};
constexpr std::chrono::milliseconds retryPause{20};

/// Whether a server on this machine listens for the display `name` (":0", ":0.1", "unix:0"):
/// its socket is in the X11 socket folder. False for a display on another host.
bool localServerListens(const std::string& name)
{
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = name.substr(0, colon);
    if (!host.empty() && host != "unix")
        return false;
    const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    std::error_code ignored;
    return std::filesystem::exists("/tmp/.X11-unix/X" + number, ignored);
}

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
    const auto giveUp = std::chrono::steady_clock::now() + resetPatience;
    std::string refusal;
    for (;;) {
        StandardErrorCatch catching;
        Display* display = XOpenDisplay(name);
        refusal = oneLine(catching.release(longestReason));
        if (display)
            return GraphicalDisplay(display);
        // A server that gave a reason, or none that listens here, will not change its mind.
        if (!refusal.empty() || !localServerListens(name) || std::chrono::steady_clock::now() >= giveUp)
            break;
        std::this_thread::sleep_for(retryPause);
    }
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
