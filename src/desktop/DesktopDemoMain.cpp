// Tries the desktop front end by hand: opens the demo scene in a window.
//   c3d_desktop_demo [--frames N] [--screenshot PATH] [--width W] [--height H] [--tap-frame K]
// --tap-frame taps the white man on (3, 3) at frame K (the piece lifts); with --frames the run
// stops after N frames at a fixed 1/60 s each (repeatable pictures).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/DesktopSession.h"
#include "desktop/Screenshot.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

int main(int argc, char** argv) {
    int frames = -1, width = 1280, height = 720, tapFrame = -1;
    std::string shot;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i];
        const char* v = argv[i + 1];
        if (k == "--frames") frames = std::atoi(v);
        else if (k == "--screenshot") shot = v;
        else if (k == "--width") width = std::atoi(v);
        else if (k == "--height") height = std::atoi(v);
        else if (k == "--tap-frame") tapFrame = std::atoi(v);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    engine::Log::AddSink(std::make_shared<engine::StderrSink>());
    engine::Engine engine;
    c3d::scenes::RegisterAll(engine.registry());
    if (!engine.LoadSceneNow(c3d::scenes::kDemo)) return 1;
    c3d::desktop::SessionOptions so;
    so.width = width;
    so.height = height;
    so.vsync = frames < 0;
    std::string error;
    auto session = c3d::desktop::DesktopSession::Open(engine, so, &error);
    if (!session) {
        std::fprintf(stderr, "cannot open a window: %s\n", error.c_str());
        return 1;
    }
    for (int n = 0; frames < 0 || n < frames; ++n) {
        if (!session->PumpEvents()) break;
        if (n == tapFrame || n == tapFrame + 1) {
            auto* cam = engine.mainCamera();
            const glm::vec3 p = cam->WorldToScreenPoint({3.0f, 0.3f, 3.0f});
            engine.input().queuePointerPosition({p.x, p.y});
            if (n == tapFrame) engine.input().queueButtonDown(0);
            else engine.input().queueButtonUp(0);
        }
        session->RunFrame(1.0f / 60.0f);
        if (frames >= 0 && n + 1 == frames && !shot.empty()) c3d::desktop::WritePng(session->Capture(), shot);
        session->Present();
    }
    return 0;
}
