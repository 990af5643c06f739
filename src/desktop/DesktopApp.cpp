/*
 * Opens a DesktopSession on the caller's engine and drives it, either as a loop of frames or for
 * one hidden picture. Each pass of the loop pumps events, runs a frame with a bounded time step,
 * captures if a picture is due, then presents. The capture has to come before the present, because
 * a swap leaves the back buffer's contents undefined. The hidden picture calls the renderer
 * directly, so no game time passes.
 */
#include "desktop/DesktopApp.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>

#include "desktop/DesktopSession.h"
#include "desktop/WindowPlacement.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "render/Renderer.h"

namespace c3d::desktop {

namespace {
constexpr float kFirstFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // after a stall the game slows down instead of jumping
}  // namespace

int RunDesktop(engine::Engine& engine, const DesktopOptions& options) {
    SessionOptions so;
    so.width = options.width;
    so.height = options.height;
    so.vsync = options.vsync;
    so.position = options.position;
    so.fullscreen = options.fullscreen;
    so.msaaOnSoftware = !options.screenshotPath.empty();  // a picture to keep: smooth edges
    std::string error;
    auto session = DesktopSession::Open(engine, so, &error);
    if (!session) {
        std::fprintf(stderr, "checkers3d: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    int drawn = 0;
    int code = 0;
    while (session->PumpEvents()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first pass has no earlier frame to measure from, so it takes a nominal step.
        float dt = first ? kFirstFrame : static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        first = false;
        dt = std::clamp(dt, 0.0f, kLongestFrame);
        // Applied after the clamp, so a fixed step is used as given, while a measured stall of 2 s
        // counts as 0.1 s.
        if (options.fixedFrameTime) dt = *options.fixedFrameTime;
        session->RunFrame(dt);
        ++drawn;
        // The frame is already counted here: a limit of 1 stops after one pass, and a limit of 0
        // also draws one.
        const bool lastFrame = options.frames && drawn >= *options.frames;
        if (lastFrame && !options.screenshotPath.empty()) {
            if (!WritePng(session->Capture(), options.screenshotPath)) {
                std::fprintf(stderr, "checkers3d: cannot write the screenshot %s\n", options.screenshotPath.c_str());
                code = 1;
            }
        }
        session->Present();
        if (lastFrame || session->quitRequested()) break;
    }
    // Must run while the session still owns the window. A fullscreen size is not stored, so the
    // last windowed placement survives.
    if (options.rememberPlacement && !session->window().fullscreen())
        SaveWindowPlacement(engine.settings(), {session->window().windowSize(), session->window().position()});
    return code;
}

bool DisplayAvailable() {
    PrepareSdlHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool any = SDL_GetNumVideoDisplays() > 0;
    // SDL counts subsystem starts, so this undoes only the start above and leaves video running
    // for anyone already using it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

bool RenderScreenshot(engine::Engine& engine, const std::string& path, int width, int height) {
    SessionOptions so;
    so.width = width;
    so.height = height;
    so.vsync = false;
    so.hidden = true;
    so.audio = false;
    so.msaaOnSoftware = true;
    const engine::Screen before = engine.screen();
    std::string error;
    auto session = DesktopSession::Open(engine, so, &error);
    if (!session) {
        engine::Log::Error("screenshot: " + error);
        return false;
    }
    session->SyncScreen();
    session->renderer().Render(engine);
    const bool ok = WritePng(session->Capture(), path);
    session.reset();
    // Open touches the engine's screen size only after its last failure point, so the early return
    // above has nothing to restore.
    engine.screen() = before;
    return ok;
}

}  // namespace c3d::desktop
