/*
 * Opens an SDL window with an OpenGL 3.3 core context and wraps the size, position and swap calls
 * on it. Opening tries the requested multisampling, then none, and may rebuild the window without
 * it when the driver proves to be a software renderer. The object holds a reference on SDL's video
 * and event subsystems until its destructor, which also cleans up after an opening that failed
 * halfway. On success the context is current on the calling thread, so GL calls can follow at
 * once.
 */
#include "desktop/GlWindow.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

namespace c3d::desktop {

void PrepareSdlHints() {
    // Touch reaches the game as the pointer too (phones tap; the board reads the pointer), and
    // the mouse does not invent touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On X11, asks the window manager not to turn compositing off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

namespace {
// Whether a good part of a window at `at` would be on one of the displays (a remembered place
// on a screen that has since gone would open the window out of sight).
bool OnSomeDisplay(glm::ivec2 at, glm::ivec2 size) {
    constexpr int kVisible = 64;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) != 0) continue;
        // Overlap along each axis, negative when the two are apart. A 1280-wide window at x = 1900
        // on a display spanning 0 to 1920 gives 1920 - 1900 = 20, under 64, so that display does
        // not count.
        const int w = std::min(at.x + size.x, d.x + d.w) - std::max(at.x, d.x);
        const int h = std::min(at.y + size.y, d.y + d.h) - std::max(at.y, d.y);
        if (w >= kVisible && h >= kVisible) return true;
    }
    return false;
}

SDL_Window* tryCreate(const WindowOptions& o, int samples, void** context) {
    // These attributes are global to SDL and must be set before the window is created. The reset
    // keeps values from an earlier try out of this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (o.position && OnSomeDisplay(*o.position, {o.width, o.height})) {
        x = o.position->x;
        y = o.position->y;
    }
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), x, y, o.width, o.height, flags);
    if (!w) return nullptr;
    *context = SDL_GL_CreateContext(w);
    // The window goes too, so a null return leaves the caller nothing to free.
    if (!*context) {
        SDL_DestroyWindow(w);
        return nullptr;
    }
    return w;
}
}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options, std::string* error) {
    PrepareSdlHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once the subsystems are up, because its destructor quits them.
    std::unique_ptr<GlWindow> win(new GlWindow());
    // A request for 4 samples is tried as 4, then 0. A request for 0 is tried once, and a negative
    // one goes straight to 0.
    for (int samples : {options.msaaSamples, 0}) {
        if (samples < 0) continue;
        win->window_ = tryCreate(options, samples, &win->context_);
        if (win->window_) {
            win->samples_ = samples;
            break;
        }
        if (samples == 0) break;
    }
    if (!win->window_) {
        if (error) *error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;  // the destructor quits the video subsystem
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    // The renderer's name can be read only with a context current, so software rendering is
    // discovered after the first window exists.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    win->software_ = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    if (win->software_ && win->samples_ > 0 && !options.msaaOnSoftware) {
        // The sample count is fixed when the window is created, so dropping it takes a new window.
        SDL_GL_DeleteContext(win->context_);
        SDL_DestroyWindow(win->window_);
        // tryCreate writes the context only once it has a window. Without this reset, a failed
        // rebuild would leave the destructor a context that is already deleted.
        win->context_ = nullptr;
        win->window_ = tryCreate(options, 0, &win->context_);
        win->samples_ = 0;
        if (!win->window_) {
            if (error) *error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
            return nullptr;
        }
        SDL_GL_MakeCurrent(win->window_, win->context_);
    }
    // Adaptive vsync first (a late frame tears instead of waiting a whole period), then plain.
    if (options.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return win;
}

GlWindow::~GlWindow() {
    // The context goes before its window. Either may be null here after a failed Open.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

unsigned GlWindow::id() const { return SDL_GetWindowID(window_); }

glm::ivec2 GlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return {x, y};
}

// SDL's desktop fullscreen flag includes this bit, so the test covers that mode as well.
bool GlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace c3d::desktop
