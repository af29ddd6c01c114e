#pragma once

#include "platform/Result.hpp"
#include "platform/VideoPipe.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// What a user keeps of what the window shows: pictures of it and videos. A picture is taken from
/// the next frame drawn, before it shows; a video takes the frames drawn, at most
/// `VideoPipe::framesPerSecond` a second.
class WindowCapture {
public:
    /// Says one line in the window's notice; `failure` gives it the warning look.
    using Notify = std::function<void(const std::string& text, bool failure)>;

    explicit WindowCapture(Notify notify);
    /// Ends a video being recorded.
    ~WindowCapture();
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    /// The next frame drawn is saved as the PNG `file`; the notice says where, or that it could
    /// not be saved.
    void wantPicture(const std::string& file);

    /// Starts recording the window, of `size` pixels, into the video `file`; fails, saying why.
    Result<> startVideo(const std::string& file, sf::Vector2u size);

    /// Ends the video being recorded; the notice says where it is, or why it failed.
    void endVideo();

    bool recording() const { return video != nullptr; }

    /// After a frame is drawn into `window`, before it shows: the picture asked for, and the
    /// video's next frame when it is time for one.
    void afterDraw(const sf::RenderWindow& window);

private:
    /// What `window` shows now. The texture it passes through is made only then: a graphics
    /// resource needs a display, and a world without a window has none.
    static sf::Image grab(const sf::RenderWindow& window);
    /// The pixels of the frame just drawn into `window`, rows from the bottom, for a video.
    static std::vector<std::uint8_t> readBack(const sf::RenderWindow& window);

    Notify notify;
    /// The picture the next frame becomes; empty for none.
    std::string pictureWanted;
    std::unique_ptr<VideoPipe> video;
    std::chrono::steady_clock::time_point lastFrame;
};
