/*
 * Runs an ImGui context of its own on SFML events and draws its panels through the OpenGL 2
 * backend. `handle` queues most input and says whether a panel takes the event; `beginFrame` feeds
 * the queue to ImGui and opens a frame, in which the caller builds its panels, and `render` or
 * `endFrame` closes it. Until `attachToWindow` succeeds, frames are laid out but not drawn. ImGui
 * works on one global current context, so the layer makes its own current before using it.
 */
#include "ui/ImGuiLayer.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl2.h>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cfloat>
#include <filesystem>

namespace {
/// ImGui's mouse buttons in the order of its `MouseDown` array: left, right, middle.
int imguiButton(sf::Mouse::Button button)
{
    switch (button) {
    case sf::Mouse::Left:
        return 0;
    case sf::Mouse::Right:
        return 1;
    case sf::Mouse::Middle:
        return 2;
    default:
        return -1;
    }
}

/// Every frame needs a positive time step; a first frame or a stalled clock gets a 60th.
constexpr float shortestFrame = 1.0f / 60.0f;
}

ImGuiLayer::ImGuiLayer(const std::string& fontFile)
{
    // A context already in use is made current again at the end, so that creating a second layer
    // does not take over from the first.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Where panels stood is not kept between runs: the program writes no file the user did not ask for.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // `KeyMap` holds indices into `KeysDown`. Using SFML's key codes for them lets `feedInputs`
    // store a key under its own code.
    io.KeyMap[ImGuiKey_Tab] = sf::Keyboard::Tab;
    io.KeyMap[ImGuiKey_LeftArrow] = sf::Keyboard::Left;
    io.KeyMap[ImGuiKey_RightArrow] = sf::Keyboard::Right;
    io.KeyMap[ImGuiKey_UpArrow] = sf::Keyboard::Up;
    io.KeyMap[ImGuiKey_DownArrow] = sf::Keyboard::Down;
    io.KeyMap[ImGuiKey_Home] = sf::Keyboard::Home;
    io.KeyMap[ImGuiKey_End] = sf::Keyboard::End;
    io.KeyMap[ImGuiKey_Delete] = sf::Keyboard::Delete;
    io.KeyMap[ImGuiKey_Backspace] = sf::Keyboard::BackSpace;
    io.KeyMap[ImGuiKey_Enter] = sf::Keyboard::Enter;
    // SFML gives both Enter keys the same code.
    io.KeyMap[ImGuiKey_KeyPadEnter] = sf::Keyboard::Enter;
    io.KeyMap[ImGuiKey_Escape] = sf::Keyboard::Escape;
    io.KeyMap[ImGuiKey_A] = sf::Keyboard::A;
    io.KeyMap[ImGuiKey_C] = sf::Keyboard::C;
    io.KeyMap[ImGuiKey_V] = sf::Keyboard::V;
    io.KeyMap[ImGuiKey_X] = sf::Keyboard::X;
    std::error_code ignored;
    // ImGui asserts on a font file it cannot open, so the file is looked for first.
    if (!fontFile.empty() && std::filesystem::is_regular_file(fontFile, ignored))
        io.Fonts->AddFontFromFileTTF(fontFile.c_str(), fontPixels);
    if (io.Fonts->Fonts.empty()) {
        ImFontConfig scaled;
        scaled.SizePixels = fontPixels;
        io.Fonts->AddFontDefault(&scaled);
    }
    // A headless layer lays out with the atlas's sizes; the backend makes the texture itself.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Asking for the pixels builds the font atlas, which `NewFrame` requires; the pixels
    // themselves go unused here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4.0f;
    style.FrameRounding = 3.0f;
    // Set after `StyleColorsLight`, which would overwrite it.
    style.Colors[ImGuiCol_WindowBg].w = 0.97f;
    ImGui::SetCurrentContext(previous ? previous : context);
}

ImGuiLayer::~ImGuiLayer()
{
    // The open frame and the backend belong to the current context, so both are ended before it is
    // destroyed. The backend also frees its OpenGL objects, so the window's OpenGL context must
    // still exist.
    makeCurrent();
    if (building)
        ImGui::EndFrame();
    if (attached)
        ImGui_ImplOpenGL2_Shutdown();
    ImGui::DestroyContext(context);
}

void ImGuiLayer::makeCurrent() const
{
    ImGui::SetCurrentContext(context);
}

void ImGuiLayer::attachToWindow()
{
    makeCurrent();
    if (!attached)
        attached = ImGui_ImplOpenGL2_Init();
}

// Returns whether the event belongs to a panel. That is judged by the panels as ImGui last knew
// them, since queued input reaches it only at the next `beginFrame`.
bool ImGuiLayer::handle(const sf::Event& event)
{
    makeCurrent();
    switch (event.type) {
    case sf::Event::MouseMoved: {
        const sf::Vector2f at(static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y));
        inputs.push_back({Input::Kind::move, at});
        // A drag begun on a panel with the left button stays the panel's when the pointer leaves
        // it.
        return covers(at) || panelHasButton[0];
    }
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: {
        const int button = imguiButton(event.mouseButton.button);
        const sf::Vector2f at(static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y));
        const bool pressed = event.type == sf::Event::MouseButtonPressed;
        if (button < 0)
            return covers(at);
        const auto index = static_cast<std::size_t>(button);
        inputs.push_back({Input::Kind::button, at, index, pressed});
        // A press on a panel is the panel's, and so is the release that ends it, wherever it is.
        const bool taken = covers(at) || (!pressed && panelHasButton[index]);
        // Overwritten only after `taken` has read it: a press on a panel sets the flag, and the
        // release, even over the field, is taken and clears it.
        panelHasButton[index] = pressed && taken;
        return taken;
    }
    case sf::Event::MouseWheelScrolled: {
        const sf::Vector2f at(static_cast<float>(event.mouseWheelScroll.x), static_cast<float>(event.mouseWheelScroll.y));
        if (!covers(at))
            return false;
        ImGuiIO& io = ImGui::GetIO();
        // The wheel skips the queue; several notches before a frame add up.
        if (event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel)
            io.MouseWheel += event.mouseWheelScroll.delta;
        else
            io.MouseWheelH += event.mouseWheelScroll.delta;
        return true;
    }
    case sf::Event::MouseLeft:
        // ImGui reads this position as no mouse at all.
        inputs.push_back({Input::Kind::move, sf::Vector2f(-FLT_MAX, -FLT_MAX)});
        return false;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased: {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = event.key.control;
        io.KeyShift = event.key.shift;
        io.KeyAlt = event.key.alt;
        io.KeySuper = event.key.system;
        // SFML reports an unknown key as -1, which must not become an index into `KeysDown`.
        if (event.key.code >= 0 && event.key.code < sf::Keyboard::KeyCount)
            inputs.push_back({Input::Kind::key, {}, static_cast<std::size_t>(event.key.code),
                              event.type == sf::Event::KeyPressed});
        // Keys are queued either way, but count as taken only while a text field is being edited.
        return io.WantTextInput;
    }
    case sf::Event::TextEntered:
        // Control characters come as keys; only printable ones are typed.
        if (event.text.unicode >= ' ' && event.text.unicode != 127)
            inputs.push_back({Input::Kind::character, {}, 0, false, event.text.unicode});
        return ImGui::GetIO().WantTextInput;
    case sf::Event::LostFocus: {
        ImGuiIO& io = ImGui::GetIO();
        // Releases that happen while another window has the focus are not reported here, so
        // everything held is let go, and presses still queued are dropped with it.
        inputs.clear();
        std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
        std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
        panelHasButton.fill(false);
        io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
        return false;
    }
    default:
        return false;
    }
}

// ImGui sees one state per button and key in each frame, so a press and its release fed together
// would go unnoticed. With both queued, this frame takes the press and stops at the release, which
// the next frame takes. An input that must wait stays at the front, which keeps the order.
void ImGuiLayer::feedInputs()
{
    ImGuiIO& io = ImGui::GetIO();
    std::array<bool, mouseButtons> buttonChanged{};
    std::array<bool, keyCount> keyChanged{};
    bool clicked = false;
    while (!inputs.empty()) {
        const Input& input = inputs.front();
        switch (input.kind) {
        case Input::Kind::move:
            // A move after a click waits, or the click would land where the pointer went later.
            if (clicked)
                return;
            io.MousePos = ImVec2(input.at.x, input.at.y);
            break;
        case Input::Kind::button:
            if (buttonChanged[input.which])
                return;
            io.MousePos = ImVec2(input.at.x, input.at.y);
            io.MouseDown[input.which] = input.down;
            buttonChanged[input.which] = true;
            clicked = true;
            break;
        case Input::Kind::key:
            if (keyChanged[input.which])
                return;
            io.KeysDown[input.which] = input.down;
            keyChanged[input.which] = true;
            break;
        case Input::Kind::character:
            // A click may make the field that takes the character; it is typed once the field is.
            if (clicked)
                return;
            io.AddInputCharacter(input.character);
            break;
        }
        inputs.pop_front();
    }
}

void ImGuiLayer::beginFrame(sf::Vector2u size, sf::Time elapsed)
{
    makeCurrent();
    // A frame that was never rendered is dropped, since `NewFrame` must not follow an open one.
    if (building)
        ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    // 5 ms is raised to about 16.7 ms, while 40 ms stays as it is.
    io.DeltaTime = std::max(elapsed.asSeconds(), shortestFrame);
    // Fed before `NewFrame`, which reads the input state and works out clicks from it.
    feedInputs();
    if (attached)
        ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    building = true;
}

void ImGuiLayer::render(sf::RenderTarget& target)
{
    if (!building)
        return;
    // Done even when nothing will be drawn, so that the frame does not stay open.
    endFrame();
    // With no panel of its own shown the frame draws nothing, and the window's own drawing is left
    // exactly as it was.
    if (!attached || ImGui::GetDrawData()->CmdListsCount == 0)
        return;
    // The backend changes OpenGL state that SFML relies on for its own drawing; it is saved and
    // put back around the call.
    target.pushGLStates();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    target.popGLStates();
}

void ImGuiLayer::endFrame()
{
    makeCurrent();
    if (!building)
        return;
    building = false;
    // `Render` ends the frame itself, so no `EndFrame` is needed.
    ImGui::Render();
}

// Inputs held back by `feedInputs` need a further frame even if no new event arrives.
bool ImGuiLayer::wantsAnotherFrame() const
{
    return !inputs.empty();
}

bool ImGuiLayer::covers(sf::Vector2f point) const
{
    makeCurrent();
    const ImVec2 at(point.x, point.y);
    for (const ImGuiWindow* window : context->Windows) {
        // `NewFrame` clears `Active` until the panel is built again; `WasActive` covers the time
        // between.
        if ((window->Active || window->WasActive) && !window->Hidden && window->Rect().Contains(at))
            return true;
    }
    return false;
}

std::string ImGuiLayer::panelAt(sf::Vector2f point) const
{
    makeCurrent();
    const ImVec2 at(point.x, point.y);
    // The windows are kept back to front.
    for (int i = context->Windows.Size - 1; i >= 0; --i) {
        const ImGuiWindow* window = context->Windows[i];
        // Child windows are passed over, so a point in one gives the name of the panel around it.
        if ((window->Active || window->WasActive) && !window->Hidden && window->Rect().Contains(at)
            && (window->Flags & ImGuiWindowFlags_ChildWindow) == 0) {
            const std::string name = window->Name;
            // ImGui does not show what follows "##": "Rules##2" gives "Rules", and a name without
            // it is returned whole.
            return name.substr(0, name.find("##"));
        }
    }
    return {};
}
