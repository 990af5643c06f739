#pragma once
// An SDL2 window with an OpenGL 3.3 core context (GLES 3.0-compatible shaders run on it). Owns
// SDL's video subsystem for its lifetime. Creating one needs a display or SDL's offscreen
// video driver; Open reports why it failed instead of crashing.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace c3d::desktop {

struct WindowOptions {
    std::string title = "Checkers 3D";
    int width = 1280;
    int height = 720;
    bool hidden = false;   // screenshots: never shown
    // Top-left corner on the desktop; unset, or on no display any more: centred.
    std::optional<glm::ivec2> position;
    bool fullscreen = false;  // the desktop's resolution, no frame
    bool vsync = true;
    int msaaSamples = 4;   // tried first; falls back to none when the driver refuses
    // Multisampling costs a software renderer (Mesa's llvmpipe) more than the frame budget; it
    // is kept there only when asked (screenshots, where quality beats speed).
    bool msaaOnSoftware = false;
};

class GlWindow {
public:
    // Nullptr with *error set when no window or GL 3.3 context can be had.
    static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string* error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    [[nodiscard]] SDL_Window* sdl() const { return window_; }
    [[nodiscard]] void* glContext() const { return context_; }
    [[nodiscard]] unsigned id() const;
    // Window size in SDL's units (points) and the drawable size in pixels (differ on HiDPI).
    [[nodiscard]] glm::ivec2 windowSize() const;
    [[nodiscard]] glm::ivec2 drawableSize() const;
    [[nodiscard]] glm::ivec2 position() const;  // top-left corner on the desktop
    [[nodiscard]] bool fullscreen() const;
    [[nodiscard]] int msaaSamples() const { return samples_; }
    [[nodiscard]] bool softwareRenderer() const { return software_; }
    void Swap();

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int samples_ = 0;
    bool software_ = false;
};

// Sets SDL hints every window of this program wants (before SDL_Init).
void PrepareSdlHints();

}  // namespace c3d::desktop
