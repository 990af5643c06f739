#pragma once
// One running desktop front end on an engine: the window and GL context, the renderer, the
// ImGui layer, audio and the platform services, plugged into the engine's ports for the
// session's lifetime (and unplugged when it ends). RunDesktop and RenderScreenshot are built
// on it; tests drive it frame by frame.
#include <memory>
#include <optional>
#include <string>

#include "desktop/GlWindow.h"
#include "desktop/InputMapper.h"
#include "desktop/Screenshot.h"
#include "engine/Platform.h"

namespace engine {
class Engine;
}

namespace c3d::render {
class Renderer;
}

namespace c3d::desktop {

class SdlAudioOutput;
class UiRenderer;

struct SessionOptions {
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false;
    std::optional<glm::ivec2> position;  // see WindowOptions
    bool fullscreen = false;
    bool audio = true;
    int msaaSamples = 4;
    bool msaaOnSoftware = false;  // see WindowOptions
};

class DesktopSession final : public engine::PlatformPort {
public:
    // Nullptr with *error when no window, GL context or renderer can be had.
    static std::unique_ptr<DesktopSession> Open(engine::Engine& engine, const SessionOptions& options,
                                                std::string* error);
    ~DesktopSession() override;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Feeds pending window events to the engine and ImGui. False once the window was closed.
    bool PumpEvents();
    // Keeps engine.screen() equal to the drawable size, runs engine.Frame(dt) (which draws),
    // then the UI's queued widget calls.
    void RunFrame(float dt);
    void Present();
    // engine.screen() = the drawable size (done by PumpEvents and RunFrame too).
    void SyncScreen();
    // Blocks until the GPU has finished the frame (benchmarks).
    void WaitForGpu();
    // The frame just drawn (before Present).
    [[nodiscard]] Image Capture() const;
    [[nodiscard]] bool quitRequested() const { return quit_; }

    [[nodiscard]] GlWindow& window() { return *window_; }
    [[nodiscard]] render::Renderer& renderer() { return *renderer_; }
    [[nodiscard]] SdlAudioOutput* audio() { return audio_.get(); }
    [[nodiscard]] InputMapper& input() { return input_; }

    // engine::PlatformPort
    void OpenURL(const std::string& url) override;
    void Quit() override { quit_ = true; }
    void SetSleepTimeout(int value) override;

private:
    explicit DesktopSession(engine::Engine& engine);

    engine::Engine& engine_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SdlAudioOutput> audio_;
    InputMapper input_;
    bool quit_ = false;
    bool previousPortHandlesUi_ = false;
};

}  // namespace c3d::desktop
