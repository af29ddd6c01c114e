#include "platform/VideoPipe.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
constexpr const char* encoder = "ffmpeg";
/// How long ffmpeg may take to complete a file once its input ends, before it is stopped.
constexpr auto completionPatience = std::chrono::seconds(20);
/// Of what ffmpeg says, this much is kept for the one line a failure shows.
constexpr std::size_t longestComplaint = 300;

/// What is left in the pipe of ffmpeg's complaints, on one line.
std::string lastComplaint(int complaints)
{
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(complaints, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    const std::size_t lastLine = text.rfind('\n');
    if (lastLine != std::string::npos)
        text.erase(0, lastLine + 1);
    return text.substr(0, longestComplaint);
}

/// Writes all of `size` bytes unless the reader has gone.
bool writeAll(int file, const std::uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(file, bytes, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}
}

std::string VideoPipe::missingEncoder()
{
    const char* paths = std::getenv("PATH");
    std::string folders = paths ? paths : "";
    std::size_t from = 0;
    while (from <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', from), folders.size());
        const std::string folder = folders.substr(from, end - from);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + encoder;
        if (::access(candidate.c_str(), X_OK) == 0)
            return std::string();
        from = end + 1;
    }
    return "recording a video needs ffmpeg, which is not installed (on Debian: apt-get install ffmpeg)";
}

Result<std::unique_ptr<VideoPipe>> VideoPipe::start(const std::string& file, unsigned width, unsigned height)
{
    using Started = Result<std::unique_ptr<VideoPipe>>;
    if (const std::string missing = missingEncoder(); !missing.empty())
        return Started::failure(missing);
    int pictures[2];
    int said[2];
    if (::pipe2(pictures, O_CLOEXEC) != 0)
        return Started::failure(std::string("could not start ffmpeg: ") + std::strerror(errno));
    if (::pipe2(said, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(pictures[0]);
        ::close(pictures[1]);
        return Started::failure(std::string("could not start ffmpeg: ") + std::strerror(error));
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string rate = std::to_string(framesPerSecond);
    // Each picture is stamped with the time it arrives, and the video is made of steady frames
    // from those stamps; the rows come from the bottom and are turned over, and the sizes are
    // made even, as the usual players need. An existing file
    // is never replaced (-n).
    std::vector<std::string> words{encoder, "-hide_banner", "-nostdin", "-loglevel", "error",
        "-f", "rawvideo", "-pixel_format", "rgba", "-video_size", size, "-use_wallclock_as_timestamps", "1",
        "-i", "pipe:0", "-fps_mode", "cfr", "-r", rate, "-vf", "vflip,scale=trunc(iw/2)*2:trunc(ih/2)*2",
        "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-n", file};
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pictures[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, said[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // ffmpeg runs in a group of its own, so that the Ctrl-C meant for the program reaches it
    // through the program, which completes the file.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, encoder, &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pictures[0]);
    ::close(said[1]);
    if (error != 0) {
        ::close(pictures[1]);
        ::close(said[0]);
        return Started::failure(std::string("could not start ffmpeg: ") + std::strerror(error));
    }
    return std::unique_ptr<VideoPipe>(new VideoPipe(file, width, height, child, pictures[1], said[0]));
}

VideoPipe::VideoPipe(std::string path, unsigned width, unsigned height, pid_t child, int input, int complaints)
    : path(std::move(path))
    , columns(width)
    , rows(height)
    , child(child)
    , input(input)
    , complaints(complaints)
    , writer(&VideoPipe::feed, this)
{
}

VideoPipe::~VideoPipe()
{
    if (!finished)
        (void)finish();
}

void VideoPipe::offer(std::vector<std::uint8_t> picture)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (ending || broken)
            return;
        waiting = std::move(picture);
    }
    arrived.notify_one();
}

bool VideoPipe::healthy() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return !broken;
}

void VideoPipe::feed()
{
    // A write to an ffmpeg that has ended fails with EPIPE on this thread instead of ending the
    // program with SIGPIPE.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    for (;;) {
        std::vector<std::uint8_t> picture;
        {
            std::unique_lock<std::mutex> lock(mutex);
            arrived.wait(lock, [this] { return waiting.has_value() || ending; });
            if (!waiting)
                return;
            picture = std::move(*waiting);
            waiting.reset();
        }
        if (!writeAll(input, picture.data(), picture.size())) {
            const std::lock_guard<std::mutex> lock(mutex);
            broken = true;
            return;
        }
    }
}

Result<> VideoPipe::finish()
{
    if (finished)
        return {};
    finished = true;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    arrived.notify_one();
    writer.join();
    ::close(input);
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + completionPatience;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    const int flags = ::fcntl(complaints, F_GETFL);
    ::fcntl(complaints, F_SETFL, flags | O_NONBLOCK);
    const std::string complaint = lastComplaint(complaints);
    ::close(complaints);
    if (ended == 0)
        return Result<>::failure("ffmpeg did not complete '" + path + "' in time");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Result<>::failure("ffmpeg could not write '" + path + "'" + (complaint.empty() ? "" : ": " + complaint));
    return {};
}
