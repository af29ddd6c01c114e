#include "platform/GraphicalDisplay.hpp"

#include <X11/Xlib.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
/// What a refusing server says is a line or two; more is cut off.
constexpr std::size_t longestReason = 400;

/// Runs `connect` with standard error sent into a pipe, and gives back what was written there.
/// The pipe's writing end does not block, so a long text is cut short rather than hang the program.
template <typename Connect>
std::string catchingStandardError(Connect connect)
{
    int pipeEnds[2];
    const int saved = ::dup(STDERR_FILENO);
    if (saved < 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) < 0) {
        if (saved >= 0)
            ::close(saved);
        connect();
        return {};
    }
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[1]);
    connect();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    std::string caught;
    char buffer[256];
    ssize_t got = 0;
    while (caught.size() < longestReason && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        caught.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    return caught;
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

Result<> checkGraphicalDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return Result<>::failure("DISPLAY is not set; start Vivarium from a desktop session");
    Display* display = nullptr;
    const std::string refusal = oneLine(catchingStandardError([&] { display = XOpenDisplay(name); }));
    if (display) {
        XCloseDisplay(display);
        return {};
    }
    const std::string problem = std::string("the X display '") + name + "' cannot be opened";
    return Result<>::failure(refusal.empty() ? problem : problem + ": " + refusal);
}
