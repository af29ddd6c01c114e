#include "persistence/AtomicFile.hpp"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// What a file created the ordinary way gets (less the umask); mkstemp alone would make the file
// readable by its owner only.
constexpr mode_t createdFileMode = 0644;

// A temporary file is named after its target, this, the writing process's id and a dash, so that
// a later save can tell whose it was.
constexpr const char* tempMark = ".tmp-";
// mkstemp replaces these six characters with a unique name.
constexpr const char* uniqueLetters = "XXXXXX";

// An unnamed file is reached through this folder to give it a name.
constexpr const char* openFiles = "/proc/self/fd/";
// Names tried for a finished unnamed file before falling back on a named temporary file.
constexpr int namingAttempts = 100;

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

std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string tempPrefix(const std::string& path)
{
    return path + tempMark + std::to_string(::getpid()) + "-";
}

// A process killed between naming its finished temporary file and renaming it leaves the file
// behind. Each save clears away the ones of its target whose writer has ended.
void clearLeftovers(const std::string& path)
{
    DIR* folder = ::opendir(folderOf(path).c_str());
    if (!folder)
        return;
    const std::string prefix = baseNameOf(path) + tempMark;
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        char* end = nullptr;
        const long writer = std::strtol(name + prefix.size(), &end, 10);
        if (end == name + prefix.size() || *end != '-' || writer <= 0)
            continue;
        // A process that exists, or that this one may not signal, may still be writing.
        if (::kill(static_cast<pid_t>(writer), 0) == 0 || errno != ESRCH)
            continue;
        ::unlinkat(::dirfd(folder), name, 0);
    }
    ::closedir(folder);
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

// Writes the contents and waits until they are on the disk.
bool writeToDisk(int fd, const std::string& contents)
{
    return writeAll(fd, contents) && ::fsync(fd) == 0;
}

// Renames the finished temporary file over the target and makes the rename last; on failure the
// temporary file is removed. `closed` is what closing its descriptor gave: on Linux the
// descriptor is gone whatever close returns, but an error means the data may not be on the disk.
std::string moveIntoPlace(const std::string& tempPath, const std::string& path, int closed)
{
    if (closed != 0 || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return reason(error);
    }
    syncFolder(folderOf(path));
    return {};
}

enum class Outcome { written, failed, unsupported };

// Writes the contents into an unnamed file in the target's folder, which gets a name only once it
// is complete on disk: a process killed part-way leaves nothing behind. Unsupported where the
// kernel or the file system has no unnamed files (FAT, some network file systems) or /proc is
// missing.
Outcome writeUnnamed(const std::string& path, const std::string& contents, std::string& error)
{
    const std::string folder = folderOf(path);
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createdFileMode);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return Outcome::unsupported;
        error = reason(errno);
        return Outcome::failed;
    }
    if (!writeToDisk(fd, contents)) {
        error = reason(errno);
        ::close(fd);
        return Outcome::failed;
    }

    const std::string self = openFiles + std::to_string(fd);
    std::string tempPath;
    bool named = false;
    for (int attempt = 0; attempt < namingAttempts && !named; ++attempt) {
        tempPath = tempPrefix(path) + std::to_string(attempt);
        named = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!named && errno != EEXIST)
            break;
    }
    const int closed = ::close(fd);
    if (!named)
        return Outcome::unsupported;
    error = moveIntoPlace(tempPath, path, closed);
    return error.empty() ? Outcome::written : Outcome::failed;
}

// The way for file systems without unnamed files: a named temporary file beside the target, which
// a process killed part-way leaves behind, maybe incomplete, until the next save clears it away.
/// `AtomicFile::writeNamed`: an empty string on success, else the reason.
std::string writeThroughNamedFile(const std::string& path, const std::string& contents)
{
    // Beside the target, so that the rename stays within one file system and is atomic.
    std::string tempPath = tempPrefix(path) + uniqueLetters;
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        return reason(errno);

    if (::fchmod(fd, createdFileMode & ~currentUmask()) != 0 || !writeToDisk(fd, contents)) {
        const std::string error = reason(errno);
        ::close(fd);
        ::unlink(tempPath.c_str());
        return error;
    }
    return moveIntoPlace(tempPath, path, ::close(fd));
}

}

Result<> AtomicFile::writeNamed(const std::string& path, const std::string& contents)
{
    const std::string error = writeThroughNamedFile(path, contents);
    return error.empty() ? Result<>() : Result<>::failure(error);
}

Result<> AtomicFile::write(const std::string& path, const std::string& contents)
{
    std::string error;
    switch (writeUnnamed(path, contents, error)) {
    case Outcome::written:
        break;
    case Outcome::failed:
        return Result<>::failure(error);
    case Outcome::unsupported:
        error = writeThroughNamedFile(path, contents);
        if (!error.empty())
            return Result<>::failure(error);
        break;
    }
    clearLeftovers(path);
    return {};
}
