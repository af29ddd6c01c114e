#pragma once

#include <sys/fsuid.h>
#include <sys/types.h>
#include <unistd.h>

/// Takes away the file-system privileges of root from the calling thread for as long as it
/// lives: root reads and writes every file whatever its permission bits. Under another user it
/// does nothing, and the bits bind already.
class WithoutRootsFilePrivileges {
public:
    WithoutRootsFilePrivileges()
    {
        if (::geteuid() != 0)
            return;
        constexpr uid_t nobody = 65534;
        ::setfsuid(nobody);
        // setfsuid answers with the previous id whether or not it changed it; ask again.
        active = ::setfsuid(nobody) == static_cast<int>(nobody);
    }
    ~WithoutRootsFilePrivileges()
    {
        if (active)
            ::setfsuid(0);
    }
    WithoutRootsFilePrivileges(const WithoutRootsFilePrivileges&) = delete;
    WithoutRootsFilePrivileges& operator=(const WithoutRootsFilePrivileges&) = delete;

    /// Whether root's privileges are still there: the test would prove nothing.
    bool failed() const { return ::geteuid() == 0 && !active; }

private:
    bool active = false;
};
