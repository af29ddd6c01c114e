#pragma once

#include <csignal>
#include <sys/resource.h>

// Limits the size of files this process writes for as long as it lives. The limit holds for
// root too, where a read-only folder would not stop anything.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Beyond the limit the kernel sends SIGXFSZ, which would end the test program.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};
