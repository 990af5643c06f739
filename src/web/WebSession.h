#pragma once
// The browser front end on an engine: a WebGL 2 context on the page's canvas drawn by the
// shared renderer (render/Renderer.h), mouse, wheel, multi-touch and keys fed into the engine's
// input, Web Audio, the widget model drawn as DOM elements over the canvas (UiSnapshot.h), and
// the platform services a browser has (open a link, keep the screen on). The frame loop is the
// browser's: Start hands it one frame per animation frame.
//
// The canvas fills the page's viewport (the page's style sheet keeps it at the top-left):
// pointer positions are the events' client coordinates. Its drawing buffer follows its size in
// CSS pixels times the device pixel ratio, up to maxPixelRatio (fill rate on phones with
// three device pixels per CSS pixel costs more than it shows).
//
// The page side (web/page/checkers3d-page.js) must be loaded before the program: it receives
// the widget list, plays the sounds, offers files for download and shows messages.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "web/TouchTracker.h"
#include "web/WebAudioOutput.h"

struct EmscriptenMouseEvent;
struct EmscriptenWheelEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;

namespace c3d::render {
class Renderer;
}

namespace c3d::web {

struct WebOptions {
    std::string canvas = "#canvas";  // CSS selector of the canvas element
    bool antialias = true;
    double maxPixelRatio = 2.0;
    // Files of the data folder the page offers for download once they exist (trials' results).
    // An entry ending in "/" is a folder: its newest file is offered, in one button that the
    // next newer file takes over (saved games).
    std::vector<std::string> offeredFiles;
};

// Where a frame's time went, in milliseconds of the page's main thread (GPU work that the
// browser does afterwards is not in it).
struct FrameTiming {
    double game = 0.0;    // the engine's frame without drawing: input, physics, updates, sequences
    double render = 0.0;  // issuing the frame's WebGL calls
    double ui = 0.0;      // the widget list and the DOM elements' changes
};

class WebSession final : public engine::PlatformPort {
public:
    // Nullptr with *error when the canvas has no WebGL 2 or the shaders do not build.
    static std::unique_ptr<WebSession> Open(engine::Engine& engine, WebOptions options, std::string* error);
    ~WebSession() override;
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Hands the frame loop to the browser and returns at once; the session must outlive it.
    void Start();
    // One frame at the browser's clock (milliseconds): size, input, the engine's frame (which
    // draws), the page's widgets and files.
    void Tick(double nowMs);

    // Applies what a person did to a widget's element (UiSnapshot.h); false when refused.
    bool UiEvent(const std::string& id, const std::string& event, const std::string& value);
    // Where a world point shows on the page, in CSS pixels from the top-left, or nothing when it
    // is behind the main camera (or there is none).
    [[nodiscard]] std::optional<glm::vec2> PagePoint(const glm::vec3& world) const;
    // Frames run, the drawing buffer's size, the pixel ratio and the last frames' timings.
    [[nodiscard]] nlohmann::json Stats() const;

    [[nodiscard]] engine::Engine& engine() { return engine_; }

    // engine::PlatformPort
    void OpenURL(const std::string& url) override;
    void Quit() override;
    void SetSleepTimeout(int value) override;

private:
    WebSession(engine::Engine& engine, WebOptions options);
    class TimedRenderer;

    void registerEvents();
    void syncSize();
    [[nodiscard]] glm::vec2 toEngine(double clientX, double clientY) const;
    void syncPage();
    void offerFiles();

    // Event callbacks (html5.h); `self` is the session.
    static int onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int onWheel(int type, const EmscriptenWheelEvent* event, void* self);
    static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onContextLost(int type, const void* reserved, void* self);

    engine::Engine& engine_;
    WebOptions options_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<TimedRenderer> timed_;
    WebAudioOutput audio_;
    TouchTracker touches_;
    glm::dvec2 cssSize_{1.0, 1.0};
    glm::ivec2 bufferSize_{0, 0};
    double pixelRatio_ = 1.0;
    double lastTick_ = -1.0;
    bool running_ = false;
    bool quit_ = false;
    std::string lastUi_;
    std::vector<std::pair<std::string, std::string>> offered_;  // entry, what was offered last (path, size)
    static constexpr std::size_t kTimingFrames = 240;
    std::array<FrameTiming, kTimingFrames> timings_{};
    std::array<double, kTimingFrames> intervals_{};  // between animation frames, ms
    long long frames_ = 0;
};

}  // namespace c3d::web
