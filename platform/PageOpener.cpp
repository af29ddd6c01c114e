#include "platform/PageOpener.hpp"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
constexpr const char* opener = "xdg-open";
}

Result<> PageOpener::open(const std::string& address)
{
    // Spawned rather than forked: the world step's threads may be running, and a forked copy of a
    // threaded process may only call what is safe after fork until it execs. The C library tells
    // whether the opener started (found and executable); it does not wait for it to end.
    std::string program = opener;
    std::string page = address;
    char* const arguments[] = {program.data(), page.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ);
    if (error != 0)
        return Result<>::failure(std::string(opener) + " could not be started: " + std::strerror(error));
    children.push_back(child);
    return {};
}

int PageOpener::failures()
{
    int failed = 0;
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        const pid_t ended = waitpid(*it, &status, WNOHANG);
        if (ended == 0) {
            ++it;
            continue;
        }
        // One that another wait took (ended < 0) is forgotten unjudged.
        if (ended > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            ++failed;
        it = children.erase(it);
    }
    return failed;
}
