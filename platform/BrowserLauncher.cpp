#include "platform/BrowserLauncher.hpp"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr const char* opener = "xdg-open";
constexpr int openerMissing = 127;
}

bool openInBrowser(const std::string& address)
{
    // A child starts the opener in a grandchild and leaves at once, so the program reaps the
    // child right away, never waits for the browser, and leaves no zombie behind.
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execlp(opener, opener, address.c_str(), static_cast<char*>(nullptr));
            _exit(openerMissing);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
