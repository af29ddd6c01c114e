#include "persistence/AtomicFile.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// What a file created the ordinary way gets (less the umask); mkstemp alone would make the file
// readable by its owner only.
constexpr mode_t createdFileMode = 0644;

// mkstemp replaces these six characters with a unique name.
constexpr const char* tempSuffix = ".tmp-XXXXXX";

std::string reason(int error)
{
    return std::strerror(error);
}

mode_t currentUmask()
{
    // The umask can only be read by setting it. The program has one thread, so no file is
    // created in between under the wrong mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool writeAll(int fd, const std::string& contents)
{
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Makes the rename itself survive a power cut. The new file is in place already whatever
// happens here, so a failure is not reported.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}

std::string AtomicFile::write(const std::string& path, const std::string& contents)
{
    // Beside the target, so that the rename stays within one file system and is atomic.
    std::string tempPath = path + tempSuffix;
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        return reason(errno);

    auto giveUp = [&tempPath](int error, int openFd) {
        if (openFd >= 0)
            ::close(openFd);
        ::unlink(tempPath.c_str());
        return reason(error);
    };

    if (::fchmod(fd, createdFileMode & ~currentUmask()) != 0)
        return giveUp(errno, fd);
    if (!writeAll(fd, contents))
        return giveUp(errno, fd);
    if (::fsync(fd) != 0)
        return giveUp(errno, fd);
    // On Linux the descriptor is gone after close whatever it returns; an error still means the
    // data may not have reached the disk.
    if (::close(fd) != 0)
        return giveUp(errno, -1);
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
        return giveUp(errno, -1);

    syncFolder(folderOf(path));
    return {};
}
