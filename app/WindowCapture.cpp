/*
 * Copies drawn frames out of the window into pictures and a video. `afterDraw` does the copying,
 * so it must run between drawing and `display`. A picture request lasts for one frame; a video
 * runs on until it is ended, its pipe turns unhealthy or the window changes size. Outcomes go to
 * `notify`, but a video that cannot start is reported only through the returned `Result`.
 */
#include "app/WindowCapture.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

WindowCapture::WindowCapture(Notify notify)
    : notify(std::move(notify))
{
}

WindowCapture::~WindowCapture()
{
    if (video)
        (void)video->finish();
}

void WindowCapture::wantPicture(const std::string& file)
{
    // A second request before the next frame replaces the first.
    pictureWanted = file;
}

Result<> WindowCapture::startVideo(const std::string& file, sf::Vector2u size)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    Result<std::unique_ptr<VideoPipe>> started = VideoPipe::start(file, size.x, size.y);
    if (!started)
        return Result<>::failure(started.error());
    video = std::move(started.value());
    // Back to the clock's epoch, so the new video's first frame need not wait out an interval left
    // by an earlier one.
    lastFrame = {};
    notify("Recording a video to '" + file + "'; F9 ends it.", false);
    return {};
}

void WindowCapture::endVideo()
{
    if (!video)
        return;
    const Result<> done = video->finish();
    // Copied because `reset` destroys the pipe, and the notice still needs the name.
    const std::string file = video->file();
    video.reset();
    notify(done ? "Video saved to '" + file + "'." : "The video was not saved: " + done.error(), !done);
}

sf::Image WindowCapture::grab(const sf::RenderWindow& window)
{
    const sf::Vector2u size = window.getSize();
    sf::Texture screen;
    screen.create(size.x, size.y);
    screen.update(window);
    return screen.copyToImage();
}

void WindowCapture::afterDraw(const sf::RenderWindow& window)
{
    if (!pictureWanted.empty()) {
        // The request is cleared before the save, so a failed one is not tried again every frame.
        const std::string file = std::exchange(pictureWanted, std::string());
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
        // The image library says why on standard error; the notice needs no more than the name.
        if (!error && grab(window).saveToFile(file))
            notify("Picture saved to '" + file + "'.", false);
        else
            notify("Could not save the picture '" + file + "'" + (error ? ": " + error.message() : "."), true);
    }
    if (!video)
        return;
    // The pipe keeps the size it was started with, while `readBack` sizes its buffer by the
    // window, so this check comes first.
    if (!video->healthy() || window.getSize() != sf::Vector2u(video->width(), video->height())) {
        endVideo();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFrame < std::chrono::microseconds(1000000 / VideoPipe::framesPerSecond))
        return;
    // Counted from now, not from when the frame was due: a slow stretch brings no burst of frames
    // afterwards.
    lastFrame = now;
    video->offer(readBack(window));
}

std::vector<std::uint8_t> WindowCapture::readBack(const sf::RenderWindow& window)
{
    // One read of the frame just drawn, straight from the window's back buffer: rows from the
    // bottom, as the video's encoder is told.
    const sf::Vector2u size = window.getSize();
    // Four bytes a pixel, multiplied as `size_t`: 1920 by 1080 takes 8,294,400 bytes.
    std::vector<std::uint8_t> pixels(std::size_t(size.x) * size.y * 4);
    // Rows are packed without padding; an alignment of 8 would pad odd widths and overrun the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    return pixels;
}
