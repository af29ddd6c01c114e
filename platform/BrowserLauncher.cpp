#include "platform/BrowserLauncher.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr const char* opener = "xdg-open";
constexpr int openerMissing = 127;

/// Waits for a child process to end; true when it ended with status 0.
bool exitedCleanly(pid_t process)
{
    int status = 0;
    while (waitpid(process, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}

Result<> openInBrowser(const std::string& address)
{
    // A child starts the opener in a grandchild and leaves at once, so the program reaps the
    // child right away, never waits for the browser, and leaves no zombie behind. The grandchild
    // tells whether the opener started through a pipe that a successful exec closes: the parent
    // reads end of file then, and the exec's errno otherwise.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) < 0)
        return Result<>::failure(std::string("no pipe to start ") + opener + ": " + std::strerror(errno));
    const pid_t child = fork();
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execlp(opener, opener, address.c_str(), static_cast<char*>(nullptr));
            const int error = errno;
            while (write(pipeEnds[1], &error, sizeof error) < 0 && errno == EINTR) {
            }
            _exit(openerMissing);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(pipeEnds[1]);
    const bool childDone = child > 0 && exitedCleanly(child);
    int error = 0;
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(pipeEnds[0]);
    if (!childDone)
        return Result<>::failure(std::string(opener) + " could not be started");
    if (got != 0)
        return Result<>::failure(std::string(opener) + " could not be started: " + std::strerror(error));
    return {};
}
