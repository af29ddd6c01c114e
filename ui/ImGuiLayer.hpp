#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <deque>
#include <string>

struct ImGuiContext;

/// The panels' immediate-mode interface (Dear ImGui) on one window: the window's events go in,
/// a frame of widgets is built between `beginFrame` and `render`, and its draw data goes out
/// through ImGui's OpenGL2 backend between the graphics library's own GL states. Without
/// `attachToWindow` it runs headless: the frames are built and laid out but never drawn, which is
/// how the tests drive the widgets.
class ImGuiLayer {
public:
    /// Text height of the panels in pixels: readable on a 1920 x 1080 screen.
    static constexpr float fontPixels = 19.0f;

    /// A context of its own writing in the TrueType font at `fontFile`, or in ImGui's own font
    /// when that is empty or cannot be read.
    explicit ImGuiLayer(const std::string& fontFile = {});
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    /// Draws through OpenGL from now on; the window's GL context must be current.
    void attachToWindow();

    /// Takes one window event into the panels' input. True when a panel takes it: a mouse event
    /// over a panel or a key or character while a panel's text field is being typed into, which
    /// then means nothing to the field, the toolbar or the program's keys.
    bool handle(const sf::Event& event);

    /// Begins a frame of widgets on a window of `size` pixels, `elapsed` after the last frame.
    /// Widgets are built on this layer's context until `render`.
    void beginFrame(sf::Vector2u size, sf::Time elapsed);
    /// Whether a frame has begun and not yet been rendered.
    bool inFrame() const { return building; }
    /// Ends the frame and draws it over what `target` holds (nothing when headless).
    void render(sf::RenderTarget& target);
    /// Ends the frame without drawing it: its widgets have acted and been laid out.
    void endFrame();

    /// Whether inputs wait for a frame to see them (a click quicker than a frame is seen down in
    /// one and up in the next): the next frame should come soon.
    bool wantsAnotherFrame() const;
    /// Whether a panel of the last frame stands at `point`, in window pixels.
    bool covers(sf::Vector2f point) const;
    /// The title of the panel of the last frame seen at `point`, the one in front where panels
    /// overlap; empty where none stands.
    std::string panelAt(sf::Vector2f point) const;

private:
    /// Makes this layer's context the current one for ImGui's free functions.
    void makeCurrent() const;

    static constexpr std::size_t mouseButtons = 5;
    static constexpr std::size_t keyCount = sf::Keyboard::KeyCount;

    /// One input as the window gave it, kept until a frame can see it: a pointer move, a mouse
    /// button or key going down or up, or a typed character.
    struct Input {
        enum class Kind { move, button, key, character } kind;
        sf::Vector2f at;
        std::size_t which = 0;
        bool down = false;
        sf::Uint32 character = 0;
    };

    /// Hands ImGui the inputs waiting, in order, but no button or key twice in one frame, no move
    /// after a button in it and no character after a click in it: a click or a key stroke quicker
    /// than a frame is seen down in one frame and up in the next, where it happened.
    void feedInputs();

    ImGuiContext* context = nullptr;
    std::deque<Input> inputs;
    /// Whether a press of each button began on a panel, so that its release is the panel's too.
    std::array<bool, mouseButtons> panelHasButton{};
    bool attached = false;
    bool building = false;
};
