/*
 * Tries the video recorder against the real ffmpeg and against a search path that holds none. The
 * tests that need the encoder first ask missingEncoder and skip themselves when its answer is not
 * empty. A recording then goes from start, which takes the file and the picture size, through a
 * run of offer calls with healthy as the running check, to finish, which gives the outcome and any
 * error text.
 */
#include "platform/VideoPipe.hpp"

#include "support/AppTesting.hpp"
#include "support/PathOfOneFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned width = 64;
constexpr unsigned height = 48;

// Four bytes a pixel make 64 × 48 × 4 = 12288 bytes; the first byte of each pixel takes the shade
// and the other three stay 255.
std::vector<std::uint8_t> picture(std::uint8_t shade)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4, 255);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = shade;
    return pixels;
}

}

TEST(VideoPipe, WritesAVideoFromPicturesHandedOverFasterThanItTakesThem)
{
    if (!VideoPipe::missingEncoder().empty())
        GTEST_SKIP() << "ffmpeg is not installed";
    // Declared before the pipe, so that the pipe is destroyed first and the folder outlives it.
    TempFolder folder;
    const std::string file = folder.dir() + "run.mp4";
    Result<std::unique_ptr<VideoPipe>> started = VideoPipe::start(file, width, height);
    ASSERT_TRUE(started) << started.error();
    VideoPipe& video = *started.value();
    // A burst that no encoder keeps up with, then pictures at the video's own pace.
    for (int i = 0; i < 200; ++i)
        video.offer(picture(static_cast<std::uint8_t>(i)));
    for (int i = 0; i < 10; ++i) {
        video.offer(picture(static_cast<std::uint8_t>(i * 20)));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    EXPECT_TRUE(video.healthy());
    const Result<> finished = video.finish();
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    EXPECT_TRUE(video.finish()) << "a second finish does nothing";
}

TEST(VideoPipe, AnEncoderThatRefusesTheFileSaysWhyOnFinish)
{
    if (!VideoPipe::missingEncoder().empty())
        GTEST_SKIP() << "ffmpeg is not installed";
    TempFolder folder;
    const std::string file = folder.dir() + "no-such-folder/run.mp4";
    Result<std::unique_ptr<VideoPipe>> started = VideoPipe::start(file, width, height);
    // The missing folder does not fail the start; its error is expected from finish.
    ASSERT_TRUE(started) << started.error();
    VideoPipe& video = *started.value();
    // Gives the encoder up to 50 × 20 ms = 1 second to fail, and stops as soon as healthy turns
    // false.
    for (int i = 0; i < 50 && video.healthy(); ++i) {
        video.offer(picture(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const Result<> finished = video.finish();
    ASSERT_FALSE(finished);
    // A backward search from position 0 can match at the start alone, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(finished.error().rfind("ffmpeg could not write '" + file + "': ", 0), 0u) << finished.error();
    EXPECT_EQ(finished.error().find('\n'), std::string::npos);
}

class VideoPipeWithoutFfmpeg : public PathOfOneFolder {};

TEST_F(VideoPipeWithoutFfmpeg, NothingStartsAndTheLineSaysWhatToInstall)
{
    TempFolder empty;
    // With an empty folder as the search path, an ffmpeg that is installed is not found either.
    usePath(empty.dir());
    const std::string missing = VideoPipe::missingEncoder();
    EXPECT_EQ(missing, "recording a video needs ffmpeg, which is not installed (on Debian: apt-get install ffmpeg)");
    const Result<std::unique_ptr<VideoPipe>> started = VideoPipe::start("/tmp/never.mp4", width, height);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), missing);
}
