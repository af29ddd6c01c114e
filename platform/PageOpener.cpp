#include "platform/PageOpener.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr const char* opener = "xdg-open";
constexpr int openerMissing = 127;
}

Result<> PageOpener::open(const std::string& address)
{
    // The child tells whether the opener started through a pipe that a successful exec closes:
    // the parent reads end of file then, and the exec's errno otherwise.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) < 0)
        return Result<>::failure(std::string("no pipe to start ") + opener + ": " + std::strerror(errno));
    const pid_t child = fork();
    if (child == 0) {
        execlp(opener, opener, address.c_str(), static_cast<char*>(nullptr));
        const int error = errno;
        while (write(pipeEnds[1], &error, sizeof error) < 0 && errno == EINTR) {
        }
        _exit(openerMissing);
    }
    close(pipeEnds[1]);
    int error = 0;
    ssize_t got = 0;
    while (child > 0 && (got = read(pipeEnds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(pipeEnds[0]);
    if (child < 0)
        return Result<>::failure(std::string(opener) + " could not be started");
    if (got != 0) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return Result<>::failure(std::string(opener) + " could not be started: " + std::strerror(error));
    }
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
