// Frame times at 1280 × 720 under the real renderer, vsync off, for the demo scene (shadows,
// lines, confetti, the brightness pass, ImGui) and the game against the computer ("AI"), still
// and with a man rising and falling as during a move (the shadow map is redrawn every frame), and the
// game for two ("Local") with its camera in flight all the time (the opening, the fly-down, then
// the turns round the board to either side, one after another). A frame
// is: events, the engine frame with its draw, the swap, then waiting until the GPU is done.
// Prints p50 / p99 / max in milliseconds per scene. Runs under SDL's offscreen driver unless a
// display is asked for with --display; under Mesa's llvmpipe that is the software renderer.
// --passes adds a second run per scene that waits for the GPU after every pass and prints the
// mean time of each (those frames are slower: CPU and GPU no longer overlap).
// --brightness F stores that brightness first, so the play scenes' cameras draw the brightness pass.
//   bench_desktop [--frames N] [--display] [--passes] [--scene demo|ai|ai-moving|local-flight]
//                 [--brightness F]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/DesktopSession.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "render/Renderer.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace {

struct SceneCase {
    const char* key;
    const char* title;
    int slot;
    bool movePiece;
    bool cameraFlight = false;
};
constexpr SceneCase kScenes[] = {{"demo", "demo scene", c3d::scenes::kDemo, false},
                                 {"ai", "AI scene", c3d::scenes::kAI, false},
                                 {"ai-moving", "AI moving", c3d::scenes::kAI, true},
                                 {"local-flight", "Local flight", c3d::scenes::kLocal, false, true}};

double percentile(const std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

bool run(const SceneCase& scene, int frames, bool profilePasses, float brightness) {
    engine::Engine engine;
    if (brightness > 0.0f) engine.settings().SetFloat("brightness", brightness);
    c3d::scenes::RegisterAll(engine.registry());
    if (!engine.LoadSceneNow(scene.slot)) {
        std::fprintf(stderr, "bench_desktop: no scene in slot %d\n", scene.slot);
        return false;
    }
    c3d::desktop::SessionOptions options;
    options.vsync = false;
    options.audio = false;
    std::string error;
    auto session = c3d::desktop::DesktopSession::Open(engine, options, &error);
    if (!session) {
        std::fprintf(stderr, "bench_desktop: %s\n", error.c_str());
        return false;
    }
    session->renderer().setProfilePasses(profilePasses);
    engine::GameObject* moving = nullptr;  // the scene sets its men out in its first frame
    float restY = 0.0f;
    int flights = 0;
    int framesInFlight = 0;
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    std::array<double, static_cast<std::size_t>(c3d::render::Pass::Count)> passSum{};
    const int warmup = 60;  // shaders are built and the confetti reaches its steady amount
    for (int n = 0; n < warmup + frames; ++n) {
        if (scene.movePiece && !moving) {
            const auto men = engine.scene().FindGameObjectsWithTag("WhitePawn");
            if (!men.empty()) {
                moving = men.front();
                restY = moving->transform().localPosition.y;
            } else if (n == warmup) {
                std::fprintf(stderr, "bench_desktop: no white man to move in %s\n", scene.title);
                return false;
            }
        }
        if (moving) moving->transform().localPosition.y = restY + 0.4f * std::abs(std::sin(0.05f * static_cast<float>(n)));
        if (scene.cameraFlight) {
            // A new flight as soon as the last one has landed: the turn to the other side.
            engine::Camera* camera = engine.mainCamera();
            auto* animator = camera ? camera->gameObject().GetComponent<engine::Animator>() : nullptr;
            if (!animator) {
                std::fprintf(stderr, "bench_desktop: %s has no camera flights\n", scene.title);
                return false;
            }
            if (!animator->isPlaying()) animator->Play(++flights % 2 ? "ChangeToBlack" : "ChangeToWhite");
            if (animator->isPlaying()) ++framesInFlight;
        }
        const auto t0 = Clock::now();
        session->PumpEvents();
        session->RunFrame(1.0f / 60.0f);
        session->Present();
        session->WaitForGpu();
        const auto t1 = Clock::now();
        if (n < warmup) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        const auto& passes = session->renderer().lastFrame().passMs;
        for (std::size_t i = 0; i < passSum.size(); ++i) passSum[i] += passes[i];
    }
    std::sort(ms.begin(), ms.end());
    const auto& last = session->renderer().lastFrame();
    std::printf("%-11s 1280x720, %zu frames (%d meshes, %zu particles, %d effect pass%s%s)%s: "
                "p50 %.2f ms  p99 %.2f ms  max %.2f ms\n",
                scene.title, ms.size(), last.meshesDrawn, last.particles, last.effectPasses,
                last.effectPasses == 1 ? "" : "es", last.shadowRedrawn ? ", shadow redrawn" : "", profilePasses ? " [per-pass waits]" : "", percentile(ms, 0.50),
                percentile(ms, 0.99), ms.back());
    if (scene.cameraFlight)
        std::printf("  camera in flight in %d of %d frames, %d flights\n", framesInFlight, warmup + frames, flights);
    if (profilePasses) {
        std::printf("  mean ms:");
        for (std::size_t i = 0; i < passSum.size(); ++i)
            std::printf(" %s %.2f", c3d::render::kPassNames[i], passSum[i] / static_cast<double>(ms.size()));
        std::printf("\n");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool display = false;
    bool passes = false;
    std::string only;
    float brightness = 0.0f;  // 0: none stored (the factor 1, no pass)
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--display") == 0) display = true;
        else if (std::strcmp(argv[i], "--passes") == 0) passes = true;
        else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) only = argv[++i];
        else if (std::strcmp(argv[i], "--brightness") == 0 && i + 1 < argc) brightness = std::strtof(argv[++i], nullptr);
    }
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bool ok = true;
    for (const SceneCase& scene : kScenes) {
        if (!only.empty() && only != scene.key) continue;
        ok = run(scene, frames, false, brightness) && ok;
        if (passes) ok = run(scene, frames, true, brightness) && ok;
    }
    return ok ? 0 : 1;
}
