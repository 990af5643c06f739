#pragma once
// Shared by the GL tests: the offscreen driver, a session or a skip, synthetic SDL events and
// picture measurements.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "desktop/DesktopSession.h"
#include "desktop/EventInjection.h"
#include "desktop/Screenshot.h"
#include "engine/Engine.h"

namespace c3d::desktop::testing {

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No X server needed: EGL + Mesa through SDL's offscreen driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<DesktopSession> open(engine::Engine& engine, int width = 640, int height = 360) {
        SessionOptions o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        o.audio = false;
        return DesktopSession::Open(engine, o, &error_);
    }
    std::string error_;
};

// Opens a session into `var`, or skips the test with the reason.
#define C3D_OPEN_OR_SKIP(var, ...)                                              \
    auto var = open(__VA_ARGS__);                                               \
    if (!var) GTEST_SKIP() << "no GL context here: " << error_

// A click at a point given in window units from the top-left, as SDL would deliver it.
inline void PushClick(DesktopSession& s, glm::ivec2 at, bool down) {
    EventInjector events;
    events.MouseMove(s.window().id(), at.x, at.y);
    events.MouseButton(s.window().id(), 0, down, at.x, at.y);
}

inline void Step(DesktopSession& s, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        s.PumpEvents();
        s.RunFrame(1.0f / 60.0f);
        if (i + 1 < frames) s.Present();
    }
}

// A full tap (down in one frame, up in the next) at a window point.
inline void Tap(DesktopSession& s, glm::ivec2 at) {
    PushClick(s, at, true);
    Step(s);
    s.Present();
    PushClick(s, at, false);
    Step(s);
    s.Present();
}

// Engine screen point (pixels, bottom-left) to window units (top-left), for 1:1 drawables.
inline glm::ivec2 ToWindow(const engine::Engine& e, glm::vec2 screen) {
    return {static_cast<int>(screen.x), static_cast<int>(static_cast<float>(e.screen().height) - screen.y)};
}

inline double MeanLuma(const Image& img) {
    double sum = 0.0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const auto p = img.at(x, y);
            sum += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
        }
    return sum / (img.width * img.height);
}

}  // namespace c3d::desktop::testing
