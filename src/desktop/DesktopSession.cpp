/*
 * Plugs a window, a renderer, an ImGui layer and optional audio into an engine, and unplugs them
 * on destruction. Input goes from SDL's queue through PumpEvents to ImGui and the input mapper;
 * RunFrame then lets the engine use it and draw, and Present shows the result. The engine is
 * handed raw pointers to parts the session owns, so it must outlive the session. A closed window,
 * an SDL quit and the engine's own quit request all set one flag, which makes PumpEvents return
 * false.
 */
#include "desktop/DesktopSession.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "desktop/SdlAudioOutput.h"
#include "desktop/UiRenderer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "render/Renderer.h"

namespace c3d::desktop {

DesktopSession::DesktopSession(engine::Engine& engine) : engine_(engine) {}

std::unique_ptr<DesktopSession> DesktopSession::Open(engine::Engine& engine, const SessionOptions& options,
                                                     std::string* error) {
    std::unique_ptr<DesktopSession> s(new DesktopSession(engine));
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = options.hidden;
    wo.position = options.position;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    wo.msaaSamples = options.msaaSamples;
    wo.msaaOnSoftware = options.msaaOnSoftware;
    s->window_ = GlWindow::Open(wo, error);
    // Returning early destroys the half-built session, so the destructor has to cope with parts
    // that were never made.
    if (!s->window_) return nullptr;
    s->renderer_ = render::Renderer::Create(error);
    if (!s->renderer_) return nullptr;
    s->ui_ = std::make_unique<UiRenderer>(s->window_->sdl(), s->window_->glContext(), s->input_);
    s->renderer_->setOverlay(s->ui_.get());
    if (options.audio) {
        s->audio_ = std::make_unique<SdlAudioOutput>();
        engine.audio().setOutput(s->audio_.get());
    }
    engine.setRenderer(s->renderer_.get());
    engine.platform().setPort(s.get());
    s->previousPortHandlesUi_ = engine.ui().portHandlesInteraction;
    engine.ui().portHandlesInteraction = true;
    engine.input().setTouchSupported(SDL_GetNumTouchDevices() > 0);
    s->SyncScreen();
    return s;
}

DesktopSession::~DesktopSession() {
    engine_.setRenderer(nullptr);
    engine_.platform().setPort(nullptr);
    // Only a session that installed an audio output removes it; one opened without audio leaves
    // the engine's output alone.
    if (audio_) engine_.audio().setOutput(nullptr);
    // A renderer means Open got past its last failure and saved the old flag. Without one the
    // saved value is just the default and must not be written back.
    if (renderer_) engine_.ui().portHandlesInteraction = previousPortHandlesUi_;
    // GL objects go before their context.
    ui_.reset();
    renderer_.reset();
    audio_.reset();
    window_.reset();
}

void DesktopSession::SyncScreen() {
    const glm::ivec2 d = window_->drawableSize();
    engine_.screen().width = d.x;
    engine_.screen().height = d.y;
    // SDL reports the mouse in window units while the engine's screen is in pixels, so the mapper
    // gets both sizes. At double scaling a 1280 by 720 window has a 2560 by 1440 drawable.
    input_.setSizes(window_->windowSize(), d);
}

bool DesktopSession::PumpEvents() {
    SyncScreen();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_->id()) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            // Done inside the loop so that later events in the same batch are mapped with the new
            // size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreen();
        }
        ui_->ProcessEvent(e);
        // The last argument lets keys through to the engine; it is false while ImGui wants text,
        // so typing does not also drive the game.
        input_.Handle(e, engine_.input(), !ui_->wantsTextInput());
    }
    input_.EndEvents(engine_.input());
    return !quit_;
}

void DesktopSession::RunFrame(float dt) {
    SyncScreen();
    engine_.Frame(dt);
    ui_->ApplyActions(engine_);
    // Checked after the widget calls, so a quit requested by one of them counts in this same
    // frame.
    if (engine_.platform().quitRequested()) quit_ = true;
}

void DesktopSession::Present() { window_->Swap(); }

void DesktopSession::WaitForGpu() { glFinish(); }

Image DesktopSession::Capture() const { return ReadBackBuffer(window_->drawableSize()); }

void DesktopSession::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Warning("OpenURL failed: " + std::string(SDL_GetError()));
}

void DesktopSession::SetSleepTimeout(int value) {
    // Only "never sleep" is something a desktop can honour; anything else is the system's say.
    if (value == engine::kSleepNever) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

}  // namespace c3d::desktop
