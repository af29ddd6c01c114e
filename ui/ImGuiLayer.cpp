#include "ui/ImGuiLayer.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl2.h>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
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
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Where panels stood is not kept between runs: the program writes no file the user did not ask for.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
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
    io.KeyMap[ImGuiKey_KeyPadEnter] = sf::Keyboard::Enter;
    io.KeyMap[ImGuiKey_Escape] = sf::Keyboard::Escape;
    io.KeyMap[ImGuiKey_A] = sf::Keyboard::A;
    io.KeyMap[ImGuiKey_C] = sf::Keyboard::C;
    io.KeyMap[ImGuiKey_V] = sf::Keyboard::V;
    io.KeyMap[ImGuiKey_X] = sf::Keyboard::X;
    std::error_code ignored;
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
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4.0f;
    style.FrameRounding = 3.0f;
    style.Colors[ImGuiCol_WindowBg].w = 0.97f;
    ImGui::SetCurrentContext(previous ? previous : context);
}

ImGuiLayer::~ImGuiLayer()
{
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

bool ImGuiLayer::handle(const sf::Event& event)
{
    makeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case sf::Event::MouseMoved:
        io.MousePos = ImVec2(static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y));
        return covers(sf::Vector2f(static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)))
            || panelHasButton[0];
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: {
        io.MousePos = ImVec2(static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y));
        const int button = imguiButton(event.mouseButton.button);
        const sf::Vector2f at(static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y));
        if (event.type == sf::Event::MouseButtonPressed) {
            const bool taken = covers(at);
            if (button >= 0) {
                io.MouseDown[button] = true;
                mouseReleaseDue[button] = false;
                mousePressedInFrame[button] = true;
                panelHasButton[button] = taken;
            }
            return taken;
        }
        // A press over a panel is the panel's, and so is the release that ends it, wherever it is.
        if (button < 0)
            return covers(at);
        const bool taken = panelHasButton[button] || covers(at);
        // A click within one frame would never be seen down: its release waits for the next frame.
        if (mousePressedInFrame[button])
            mouseReleaseDue[button] = true;
        else
            io.MouseDown[button] = false;
        panelHasButton[button] = false;
        return taken;
    }
    case sf::Event::MouseWheelScrolled:
        io.MousePos = ImVec2(static_cast<float>(event.mouseWheelScroll.x), static_cast<float>(event.mouseWheelScroll.y));
        if (!covers(sf::Vector2f(static_cast<float>(event.mouseWheelScroll.x), static_cast<float>(event.mouseWheelScroll.y))))
            return false;
        if (event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel)
            io.MouseWheel += event.mouseWheelScroll.delta;
        else
            io.MouseWheelH += event.mouseWheelScroll.delta;
        return true;
    case sf::Event::MouseLeft:
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        return false;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased: {
        const bool down = event.type == sf::Event::KeyPressed;
        if (event.key.code >= 0 && event.key.code < sf::Keyboard::KeyCount) {
            const auto key = static_cast<std::size_t>(event.key.code);
            if (down) {
                io.KeysDown[key] = true;
                keyPressedInFrame[key] = true;
                keyReleaseDue[key] = false;
            } else if (keyPressedInFrame[key]) {
                keyReleaseDue[key] = true;
            } else {
                io.KeysDown[key] = false;
            }
        }
        io.KeyCtrl = event.key.control;
        io.KeyShift = event.key.shift;
        io.KeyAlt = event.key.alt;
        io.KeySuper = event.key.system;
        return io.WantTextInput;
    }
    case sf::Event::TextEntered:
        // Control characters come as keys; only printable ones are typed.
        if (event.text.unicode >= ' ' && event.text.unicode != 127)
            io.AddInputCharacter(event.text.unicode);
        return io.WantTextInput;
    case sf::Event::LostFocus:
        std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
        std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
        io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
        return false;
    default:
        return false;
    }
}

void ImGuiLayer::beginFrame(sf::Vector2u size, sf::Time elapsed)
{
    makeCurrent();
    if (building)
        ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    io.DeltaTime = std::max(elapsed.asSeconds(), shortestFrame);
    if (attached)
        ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    building = true;
}

void ImGuiLayer::render(sf::RenderTarget& target)
{
    if (!building)
        return;
    endFrame();
    // With no panel of its own shown the frame draws nothing, and the window's own drawing is left
    // exactly as it was.
    if (!attached || ImGui::GetDrawData()->CmdListsCount == 0)
        return;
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
    ImGui::Render();
    // What was pressed in this frame has now been seen down: its release counts from the next.
    ImGuiIO& io = ImGui::GetIO();
    releasedSinceFrame = false;
    for (std::size_t b = 0; b < mouseButtons; ++b) {
        if (mouseReleaseDue[b]) {
            io.MouseDown[b] = false;
            releasedSinceFrame = true;
        }
        mouseReleaseDue[b] = mousePressedInFrame[b] = false;
    }
    for (std::size_t k = 0; k < keyCount; ++k) {
        if (keyReleaseDue[k]) {
            io.KeysDown[k] = false;
            releasedSinceFrame = true;
        }
        keyReleaseDue[k] = keyPressedInFrame[k] = false;
    }
}

bool ImGuiLayer::wantsAnotherFrame() const
{
    return releasedSinceFrame;
}

bool ImGuiLayer::covers(sf::Vector2f point) const
{
    makeCurrent();
    const ImVec2 at(point.x, point.y);
    for (const ImGuiWindow* window : context->Windows) {
        if ((window->Active || window->WasActive) && !window->Hidden && window->Rect().Contains(at))
            return true;
    }
    return false;
}
