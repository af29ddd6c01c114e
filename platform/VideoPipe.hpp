#pragma once

#include "platform/Result.hpp"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

/// A video being written by ffmpeg, a child process fed with the pictures of the window. The
/// video has a steady frame rate in real time: a picture lasts until the next one comes, however
/// seldom the window draws, so a video plays as fast as the run looked. Pictures are handed over
/// without waiting; while ffmpeg is still busy with one, a newer one replaces the one waiting.
class VideoPipe {
public:
    /// Frames a second of the video.
    static constexpr int framesPerSecond = 25;

    /// The line that says ffmpeg cannot be found on the PATH; empty when it can.
    static std::string missingEncoder();

    /// Starts ffmpeg writing `file` (its kind by its ending, such as ".mp4") from pictures of
    /// `width` × `height` pixels. Fails, saying why, when ffmpeg is not installed or could not start.
    static Result<std::unique_ptr<VideoPipe>> start(const std::string& file, unsigned width, unsigned height);

    /// Ends the video as `finish` does, when it has not ended yet.
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    /// Hands over a picture: `width` × `height` pixels, four bytes each (red, green, blue, alpha),
    /// rows from the bottom, as OpenGL reads them. Never waits.
    void offer(std::vector<std::uint8_t> picture);

    /// Whether ffmpeg took the pictures so far: false once it has ended or refused them.
    bool healthy() const;

    /// Ends the video: the last picture waiting goes in, then ffmpeg completes the file. Fails
    /// with what ffmpeg said when it ended badly.
    Result<> finish();

    const std::string& file() const { return path; }
    unsigned width() const { return columns; }
    unsigned height() const { return rows; }

private:
    VideoPipe(std::string path, unsigned width, unsigned height, pid_t child, int input, int complaints);

    /// The writing thread: hands the pictures to ffmpeg as they come, until told to end.
    void feed();

    std::string path;
    unsigned columns;
    unsigned rows;
    pid_t child;
    int input;
    int complaints;
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::optional<std::vector<std::uint8_t>> waiting;
    bool ending = false;
    bool broken = false;
    bool finished = false;
    std::thread writer;
};
