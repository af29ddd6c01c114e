/*
 * Asks the kernel for the program's path through /proc/self/exe and cuts off the file name.
 */
#include "platform/ExecutablePath.hpp"

#include <climits>
#include <unistd.h>

std::string executableDirectory()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink shortens a long path silently, so a full buffer counts as a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    return directoryOfPath(std::string(buffer, static_cast<std::size_t>(length)));
}

std::string directoryOfPath(std::string path)
{
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos)
        return {};
    path.erase(lastSlash + 1);
    return path;
}
