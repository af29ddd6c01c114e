/*
 * Points descriptor 2 at a pipe and keeps a duplicate of the original in `saved`, where -1 means
 * that nothing is being caught.
 */
#include "platform/StandardErrorCatch.hpp"

#include <fcntl.h>
#include <unistd.h>

StandardErrorCatch::StandardErrorCatch()
{
    int pipeEnds[2];
    saved = ::dup(STDERR_FILENO);
    if (saved < 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) < 0) {
        if (saved >= 0)
            ::close(saved);
        saved = -1;
        return;
    }
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[1]);
    readEnd = pipeEnds[0];
}

StandardErrorCatch::~StandardErrorCatch()
{
    release(0);
}

std::string StandardErrorCatch::release(std::size_t limit)
{
    if (saved < 0)
        return {};
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    saved = -1;

    // Both ends are non-blocking, so an empty pipe ends the loop even while a child process still
    // holds a copy of the writing end.
    std::string caught;
    char buffer[256];
    ssize_t got = 0;
    while (caught.size() < limit && (got = ::read(readEnd, buffer, sizeof buffer)) > 0)
        caught.append(buffer, static_cast<std::size_t>(got));
    ::close(readEnd);
    readEnd = -1;
    return caught.substr(0, limit);
}
