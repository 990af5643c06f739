// Frame times of the demo scene at 1280 × 720: a whole frame (engine frame, scene draw with
// shadows, lines, confetti, the brightness pass, ImGui) until the GPU is done, then the swap.
// Prints p50 / p99 / max in milliseconds. Runs under SDL's offscreen driver unless a display
// is asked for with --display; under Mesa's llvmpipe that is the software renderer.
//   bench_desktop [--frames N] [--display]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/DesktopSession.h"
#include "desktop/Renderer.h"
#include "engine/Engine.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

int main(int argc, char** argv) {
    int frames = 600;
    bool display = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--display") == 0) display = true;
    }
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Engine engine;
    c3d::scenes::RegisterAll(engine.registry());
    if (!engine.LoadSceneNow(c3d::scenes::kDemo)) return 1;
    c3d::desktop::SessionOptions options;
    options.vsync = false;
    std::string error;
    auto session = c3d::desktop::DesktopSession::Open(engine, options, &error);
    if (!session) {
        std::fprintf(stderr, "bench_desktop: %s\n", error.c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    const int warmup = 60;  // the confetti reaches its steady amount
    for (int n = 0; n < warmup + frames; ++n) {
        const auto t0 = Clock::now();
        session->PumpEvents();
        session->RunFrame(1.0f / 60.0f);
        session->WaitForGpu();
        session->Present();
        const auto t1 = Clock::now();
        if (n >= warmup) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))]; };
    const auto& last = session->renderer().lastFrame();
    std::printf("demo scene 1280x720, %zu frames (%d meshes, %zu particles, %d effect pass): "
                "p50 %.2f ms  p99 %.2f ms  max %.2f ms\n",
                ms.size(), last.meshesDrawn, last.particles, last.effectPasses, pct(0.50), pct(0.99), ms.back());
    return 0;
}
