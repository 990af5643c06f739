/*
 * Runs the engine inside a web page: it creates the WebGL context and renderer, plugs its
 * renderer, audio output and platform port into the engine, and drives frames from the browser's
 * animation callback. DOM events arrive between ticks and are queued into the engine's input, with
 * touches gathered in the tracker first. Each Tick matches the canvas size, hands over the
 * touches, runs one engine frame, then sends the page the widgets and files that changed. Open
 * must succeed before Start.
 */
#include "web/WebSession.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "render/Renderer.h"
#include "web/KeyNames.h"
#include "web/UiSnapshot.h"

namespace c3d::web {

namespace {

constexpr float kFirstFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // after a stall the game slows down instead of jumping

// The page side (web/page/checkers3d-page.js); each does nothing when the page lacks it.
EM_JS(void, c3d_page_ui, (const char* json), {
    if (globalThis.c3dPage) c3dPage.ui.sync(UTF8ToString(json));
});
EM_JS(void, c3d_page_offer, (const char* entry, const char* name, const char* path), {
    if (globalThis.c3dPage) c3dPage.files.offer(UTF8ToString(entry), UTF8ToString(name), UTF8ToString(path));
});
EM_JS(void, c3d_page_message, (const char* kind, const char* text), {
    if (globalThis.c3dPage) c3dPage.message(UTF8ToString(kind), UTF8ToString(text));
});
EM_JS(void, c3d_page_frame, (), {
    if (globalThis.c3dPage) c3dPage.frameDrawn();
});
EM_JS(void, c3d_page_open, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
EM_JS(void, c3d_page_keep_awake, (int on), {
    if (globalThis.c3dPage) c3dPage.keepAwake(!!on);
});
// A text field of the page has the keyboard: keys are typing, not the game's.
EM_JS(int, c3d_page_typing, (), {
    const a = document.activeElement;
    return a && (a.tagName === "TEXTAREA" || (a.tagName === "INPUT" && a.type === "text")) ? 1 : 0;
});

// DOM numbers buttons 0 left, 1 middle, 2 right; the engine 0 left, 1 right, 2 middle.
int engineButton(unsigned short domButton) {
    switch (domButton) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return -1;
    }
}

struct Summary {
    double mean = 0.0, median = 0.0, p95 = 0.0, max = 0.0;
};

// Works on a copy because it sorts. No samples give all zeros, which also keeps the indexing below
// away from an empty list.
Summary summarise(std::vector<double> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    double sum = 0.0;
    for (double x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    // The upper middle for an even count: with 4 values, index 2.
    s.median = v[v.size() / 2];
    // Nearest rank: with 30 values 0.95 * 30 = 28.5, rounded up to 29, less one is index 28. A
    // single value gives ceil(0.95) - 1 = 0.
    s.p95 = v[std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(v.size()))) - 1)];
    s.max = v.back();
    return s;
}

nlohmann::json toJson(const Summary& s) {
    const auto r = [](double x) { return std::round(x * 1000.0) / 1000.0; };
    return {{"mean", r(s.mean)}, {"median", r(s.median)}, {"p95", r(s.p95)}, {"max", r(s.max)}};
}

}  // namespace

// The renderer, timed: how long the frame's WebGL calls take on the page's thread.
class WebSession::TimedRenderer final : public engine::RenderPort {
public:
    explicit TimedRenderer(render::Renderer& renderer) : renderer_(renderer) {}
    void Render(engine::Engine& engine) override {
        const double start = emscripten_get_now();
        renderer_.Render(engine);
        lastMs = emscripten_get_now() - start;
    }
    double lastMs = 0.0;

private:
    render::Renderer& renderer_;
};

WebSession::WebSession(engine::Engine& engine, WebOptions options) : engine_(engine), options_(std::move(options)) {}

std::unique_ptr<WebSession> WebSession::Open(engine::Engine& engine, WebOptions options, std::string* error) {
    // From here each early return destroys the session, and its destructor releases what was made
    // so far, the context included.
    std::unique_ptr<WebSession> s(new WebSession(engine, std::move(options)));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = s->options_.antialias ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The buffer is not kept after the browser has shown it, so each frame has to draw the whole
    // picture.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(s->options_.canvas.c_str(), &attributes);
    if (context <= 0) {
        if (error) *error = "this browser gives the page no WebGL 2";
        return nullptr;
    }
    s->context_ = static_cast<int>(context);
    // GL calls go to the current context, so this has to come before the renderer is created.
    emscripten_webgl_make_context_current(context);
    s->renderer_ = render::Renderer::Create(error);
    if (!s->renderer_) return nullptr;
    s->timed_ = std::make_unique<TimedRenderer>(*s->renderer_);
    // Gives the canvas, the engine's screen and the coordinate scale real values before an event
    // can use them.
    s->syncSize();

    engine.setRenderer(s->timed_.get());
    engine.audio().setOutput(&s->audio_);
    engine.platform().setPort(s.get());
    // The page's elements take what a person does to a widget; the engine only keeps presses
    // that land on a widget's rect away from the scene.
    engine.ui().portHandlesInteraction = true;
    s->registerEvents();
    return s;
}

// The order matters: ticks stop first, then the engine lets go of its pointers, then the renderer
// goes while its context still exists for any GL calls its cleanup makes, and the context goes
// last.
WebSession::~WebSession() {
    if (running_) emscripten_cancel_main_loop();
    engine_.setRenderer(nullptr);
    engine_.audio().setOutput(nullptr);
    engine_.platform().setPort(nullptr);
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebSession::registerEvents() {
    const char* canvas = options_.canvas.c_str();
    // Presses start on the canvas (a press on a widget's element is the widget's); moves and
    // releases are followed on the whole window, so a drag that leaves the canvas still ends.
    const em_mouse_callback_func mouse = &WebSession::onMouse;
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouse);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, &WebSession::onWheel);
    // Touches keep the element they started on: all four phases come to the canvas.
    const em_touch_callback_func touch = &WebSession::onTouch;
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, touch);
    const em_key_callback_func key = &WebSession::onKey;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE,
                                             &WebSession::onContextLost);
}

void WebSession::syncSize() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &w, &h);
    // At least 1 by 1, so toEngine does not divide by zero while the canvas has no size.
    cssSize_ = {std::max(1.0, w), std::max(1.0, h)};
    // Limits the pixels drawn on dense screens: ratio 3 with a maximum of 2 draws at 2.
    // maxPixelRatio must not be below 0.5, since std::clamp needs its bounds in order.
    pixelRatio_ = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, options_.maxPixelRatio);
    const glm::ivec2 size{std::max(1, static_cast<int>(std::lround(cssSize_.x * pixelRatio_))),
                          std::max(1, static_cast<int>(std::lround(cssSize_.y * pixelRatio_)))};
    // Setting a canvas's size clears it even when the numbers are the same, so it is only done on
    // a change.
    if (size != bufferSize_) {
        emscripten_set_canvas_element_size(options_.canvas.c_str(), size.x, size.y);
        bufferSize_ = size;
    }
    engine_.screen().width = size.x;
    engine_.screen().height = size.y;
}

// Turns page pixels counted down from the top into buffer pixels counted up from the bottom. With
// a canvas of 800 x 600 CSS pixels and a buffer of 1600 x 1200, the point (100, 150) becomes (200,
// 900). No canvas offset is taken off, so the canvas has to start at the window's top-left corner.
glm::vec2 WebSession::toEngine(double clientX, double clientY) const {
    const glm::dvec2 scale = glm::dvec2(bufferSize_) / cssSize_;
    return {static_cast<float>(clientX * scale.x), static_cast<float>((cssSize_.y - clientY) * scale.y)};
}

int WebSession::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& s = *static_cast<WebSession*>(self);
    const EmscriptenMouseEvent& e = *event;
    if (s.touches_.MouseFromTouch(emscripten_get_now())) return EM_FALSE;
    engine::Input& input = s.engine_.input();
    input.queuePointerPosition(s.toEngine(static_cast<double>(e.clientX), static_cast<double>(e.clientY)));
    const int button = engineButton(e.button);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && button >= 0) input.queueButtonDown(button);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && button >= 0) input.queueButtonUp(button);
    // A press on the canvas keeps the page from selecting text or starting a drag of its own.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

int WebSession::onWheel(int, const EmscriptenWheelEvent* event, void* self) {
    auto& s = *static_cast<WebSession*>(self);
    const EmscriptenWheelEvent& e = *event;
    // In wheel notches, up (away from the person) positive, as SDL reports the wheel.
    const double perNotch = e.deltaMode == DOM_DELTA_PIXEL ? 100.0 : e.deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
    // DOM deltas grow downwards, hence the minus: deltaY 100 in pixels, or 3 in lines, is one
    // notch down, -1.
    s.engine_.input().queueWheel({static_cast<float>(-e.deltaX / perNotch), static_cast<float>(-e.deltaY / perNotch)});
    return EM_TRUE;  // the page itself does not scroll
}

int WebSession::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& s = *static_cast<WebSession*>(self);
    const EmscriptenTouchEvent& e = *event;
    const double now = emscripten_get_now();
    BrowserTouchPhase phase = BrowserTouchPhase::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = BrowserTouchPhase::Start;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = BrowserTouchPhase::End;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = BrowserTouchPhase::Cancel;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The list can also hold fingers that did not change in this event; without the skip,
        // lifting one of two fingers would end both.
        if (!t.isChanged) continue;
        s.touches_.Touch(t.identifier, phase,
                         s.toEngine(static_cast<double>(t.clientX), static_cast<double>(t.clientY)), s.engine_.input(),
                         now);
    }
    // Nothing is cancelled: the canvas's touch-action: none keeps the browser from zooming or
    // scrolling, and onMouse drops the clicks it makes up for a tap (TouchTracker). (Browsers may send touch
    // events as uncancelable; cancelling those only earns a console warning.)
    return EM_FALSE;
}

int WebSession::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto& s = *static_cast<WebSession*>(self);
    const EmscriptenKeyboardEvent& e = *event;
    const std::string name = EngineKeyName(e.code, e.key);
    if (name.empty()) return EM_FALSE;
    if (name != "escape" && c3d_page_typing()) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // A held key queues one press only, but its repeats still reach the return below, so
        // holding an arrow does not scroll the page.
        if (!e.repeat) s.engine_.input().queueKeyDown(name);
    } else {
        s.engine_.input().queueKeyUp(name);
    }
    // Keys that would scroll the page or leave it are the game's; the rest keep their meaning
    // (reload, the browser's own shortcuts).
    const bool pageKey = name == "space" || name == "up" || name == "down" || name == "left" || name == "right" ||
                         name == "backspace" || name == "tab";
    return pageKey ? EM_TRUE : EM_FALSE;
}

int WebSession::onContextLost(int, const void*, void* self) {
    auto& s = *static_cast<WebSession*>(self);
    engine::Log::Error("the browser took the page's WebGL context away");
    c3d_page_message("error", "The browser stopped the game's graphics. Reload the page to play on.");
    // Clearing running_ afterwards keeps Quit and the destructor from cancelling the loop a second
    // time.
    if (s.running_) emscripten_cancel_main_loop();
    s.running_ = false;
    return EM_TRUE;
}

void WebSession::Start() {
    running_ = true;
    // A rate of 0 follows requestAnimationFrame, and EM_FALSE makes the call return at once, so
    // the session must live on after Start returns for as long as the loop runs.
    emscripten_set_main_loop_arg([](void* self) { static_cast<WebSession*>(self)->Tick(emscripten_get_now()); },
                                 this, 0, EM_FALSE);
}

void WebSession::Tick(double nowMs) {
    if (quit_) return;
    const double start = emscripten_get_now();
    float dt = lastTick_ < 0.0 ? kFirstFrame : static_cast<float>((nowMs - lastTick_) / 1000.0);
    // The real gap is recorded before dt is limited: after a 2 s stall the statistics show 2000 ms
    // while the game moves on by 0.1 s. Frame n writes slot n % kTimingFrames, so old samples are
    // overwritten in turn.
    if (lastTick_ >= 0.0) intervals_[static_cast<std::size_t>(frames_) % kTimingFrames] = nowMs - lastTick_;
    lastTick_ = nowMs;
    dt = std::clamp(dt, 0.0f, kLongestFrame);

    syncSize();
    touches_.EndEvents(engine_.input());
    // Stays 0 if the engine draws nothing this frame, rather than repeating the last frame's time.
    timed_->lastMs = 0.0;
    engine_.Frame(dt);
    const double afterFrame = emscripten_get_now();
    syncPage();
    const double end = emscripten_get_now();

    FrameTiming& t = timings_[static_cast<std::size_t>(frames_) % kTimingFrames];
    t.render = timed_->lastMs;
    // Frame runs the drawing inside it, so that share is taken out: 10 ms in all with 4 ms of
    // drawing is 6 ms of game.
    t.game = std::max(0.0, afterFrame - start - t.render);
    t.ui = end - afterFrame;
    if (frames_ == 0) c3d_page_frame();
    ++frames_;
    if (engine_.platform().quitRequested()) Quit();
}

void WebSession::syncPage() {
    std::string ui = UiSnapshot(engine_).dump();
    if (ui != lastUi_) {
        c3d_page_ui(ui.c_str());
        lastUi_ = std::move(ui);
    }
    // frames_ is still 0 at the first tick, so files are offered at once and then every 15 frames,
    // about four times a second at 60 Hz, which spares the other frames the file system calls.
    if (frames_ % 15 == 0) offerFiles();
}

void WebSession::offerFiles() {
    for (const std::string& entry : options_.offeredFiles) {
        std::error_code ec;
        std::optional<std::filesystem::path> path;
        if (!entry.empty() && entry.back() == '/') {
            // The newest regular file of the folder (the last written saved game).
            const auto folder = engine_.files().resolve(entry.substr(0, entry.size() - 1));
            if (!folder || !std::filesystem::is_directory(*folder, ec)) continue;
            std::filesystem::file_time_type newest{};
            for (const auto& f : std::filesystem::directory_iterator(*folder, ec)) {
                if (!f.is_regular_file(ec)) continue;
                const auto written = f.last_write_time(ec);
                if (ec) continue;
                // Equal times fall back to the greater path, because a directory is listed in no
                // defined order and the choice must not flip between rounds.
                if (!path || written > newest || (written == newest && f.path() > *path)) {
                    path = f.path();
                    newest = written;
                }
            }
        } else {
            path = engine_.files().resolve(entry);
        }
        if (!path) continue;
        const auto size = std::filesystem::file_size(*path, ec);
        if (ec) continue;
        // Path and size together mark what was already offered: a file that grew, or a newer one
        // in the folder, is offered again, an unchanged one is not.
        const std::string seen = path->string() + "|" + std::to_string(size);
        auto it = std::find_if(offered_.begin(), offered_.end(), [&](const auto& o) { return o.first == entry; });
        if (it != offered_.end() && it->second == seen) continue;
        if (it == offered_.end()) offered_.emplace_back(entry, seen);
        else it->second = seen;
        c3d_page_offer(entry.c_str(), path->filename().string().c_str(), path->string().c_str());
    }
}

bool WebSession::UiEvent(const std::string& id, const std::string& event, const std::string& value) {
    const bool applied = ApplyUiEvent(engine_, id, event, value);
    // No snapshot is an empty text, so the next comparison differs and the page is sent the
    // widgets even if the model ended up as it was; otherwise its element could keep showing what
    // the person entered.
    if (applied) lastUi_.clear();  // the element shows the model's answer at the next frame
    return applied;
}

std::optional<glm::vec2> WebSession::PagePoint(const glm::vec3& world) const {
    const engine::Camera* camera = engine_.mainCamera();
    if (!camera) return std::nullopt;
    // Points level with or behind the camera have no place on the screen; projecting them would
    // give a mirrored or infinite result.
    if (glm::dot(world - camera->transform().position(), camera->transform().forward()) <= 0.0f) return std::nullopt;
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    // The reverse of toEngine: with the same sizes as there, (200, 900) comes back as (100, 150).
    const glm::dvec2 scale = cssSize_ / glm::dvec2(bufferSize_);
    return glm::vec2(static_cast<float>(s.x * scale.x), static_cast<float>(cssSize_.y - s.y * scale.y));
}

nlohmann::json WebSession::Stats() const {
    // Until the ring has filled once, only the first frames_ slots hold samples. Later all do, in
    // no time order, which does not matter since summarise sorts.
    const std::size_t n = static_cast<std::size_t>(std::min<long long>(frames_, kTimingFrames));
    std::vector<double> game, render, ui, interval;
    for (std::size_t i = 0; i < n; ++i) {
        game.push_back(timings_[i].game);
        render.push_back(timings_[i].render);
        ui.push_back(timings_[i].ui);
    }
    // The first tick has no gap to measure, so this list can be shorter than the others; zeros are
    // left out, as they would pull the mean down.
    for (std::size_t i = 0; i < std::min<std::size_t>(n, kTimingFrames); ++i)
        if (intervals_[i] > 0.0) interval.push_back(intervals_[i]);
    return {{"frames", frames_},
            {"sampled", n},
            {"width", bufferSize_.x},
            {"height", bufferSize_.y},
            {"cssWidth", cssSize_.x},
            {"cssHeight", cssSize_.y},
            {"pixelRatio", pixelRatio_},
            {"gameMs", toJson(summarise(game))},
            {"renderMs", toJson(summarise(render))},
            {"uiMs", toJson(summarise(ui))},
            {"frameIntervalMs", toJson(summarise(interval))}};
}

void WebSession::OpenURL(const std::string& url) { c3d_page_open(url.c_str()); }

void WebSession::Quit() {
    // A second call does nothing, so the page gets the message once; quit_ also makes a later Tick
    // return at once.
    if (quit_) return;
    quit_ = true;
    if (running_) emscripten_cancel_main_loop();
    running_ = false;
    c3d_page_message("quit", "Checkers 3D has ended. Reload the page to play again.");
}

void WebSession::SetSleepTimeout(int value) { c3d_page_keep_awake(value == engine::kSleepNever ? 1 : 0); }

}  // namespace c3d::web
