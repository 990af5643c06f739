// Renders the three mode scenes mid-game offscreen and writes one screenshot of each: the game
// against the computer while it thinks, the game for two after a few moves with the camera on
// Black's side, and the trials after twenty moves. Run with SDL_VIDEODRIVER=offscreen; the
// output folder is the first argument (default docs/screenshots).
#include <cstdio>
#include <string>

#include "board/Game.h"
#include "desktop/DesktopApp.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace {

constexpr float kFrame = 0.02f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void Run(engine::Engine& engine, double seconds) {
    const double until = engine.time().time + seconds - 1e-6;
    while (engine.time().time < until) engine.Frame(kFrame);
}

// A finger's tap on a world point: press in one frame, release and act in the next.
void Tap(engine::Engine& engine, glm::vec3 world) {
    const glm::vec3 s = engine.mainCamera()->WorldToScreenPoint(world);
    engine.input().queuePointerPosition({s.x, s.y});
    engine.input().queueButtonDown(0);
    engine.Frame(kFrame);
    engine.input().queueButtonUp(0);
    engine.Frame(kFrame);
}
void Move(engine::Engine& engine, int c1, int r1, int c2, int r2) {
    Tap(engine, {static_cast<float>(c1), 0.45f, static_cast<float>(r1)});
    Tap(engine, {static_cast<float>(c2), 0.26f, static_cast<float>(r2)});
}

bool Shoot(engine::Engine& engine, const std::string& path) {
    const bool ok = c3d::desktop::RenderScreenshot(engine, path, kWidth, kHeight);
    std::printf("%s %s\n", path.c_str(), ok ? "written" : "FAILED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "docs/screenshots";
    if (!c3d::desktop::DisplayAvailable()) {
        std::fprintf(stderr, "no display: set SDL_VIDEODRIVER=offscreen\n");
        return 1;
    }
    engine::Random::Seed(5);
    bool ok = true;
    {
        engine::Engine engine;
        engine.screen() = {kWidth, kHeight};
        c3d::scenes::RegisterAll(engine.registry());
        engine.LoadSceneNow(c3d::scenes::kAI);
        engine.Frame(kFrame);
        Move(engine, 2, 2, 3, 3);
        Run(engine, 1.2);  // the computer replies
        Move(engine, 5, 1, 4, 2);
        Run(engine, 1.2);
        Move(engine, 3, 3, 2, 4);
        Run(engine, 0.4);  // mid-pause: the computer is thinking
        ok &= Shoot(engine, folder + "/mode-ai-thinking.png");
    }
    c3d::Game::s_player = "White";
    {
        engine::Engine engine;
        engine.screen() = {kWidth, kHeight};
        engine.settings().SetString("p1", "Ala");
        engine.settings().SetString("p2", "Olek");
        c3d::scenes::RegisterAll(engine.registry());
        engine.LoadSceneNow(c3d::scenes::kLocal);
        engine.Frame(kFrame);
        Run(engine, 2.5);  // the opening flight
        Move(engine, 2, 2, 3, 3);
        Run(engine, 2.0);
        Move(engine, 5, 5, 4, 4);
        Run(engine, 2.0);
        Move(engine, 3, 3, 5, 5);  // White jumps (4,4)
        Run(engine, 2.2);          // the camera has turned to Black's side
        ok &= Shoot(engine, folder + "/mode-local-black-to-move.png");
    }
    {
        engine::Engine engine;
        engine.screen() = {kWidth, kHeight};
        c3d::scenes::RegisterAll(engine.registry());
        engine.LoadSceneNow(c3d::scenes::kTrials);
        for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
        ok &= Shoot(engine, folder + "/mode-trials.png");
    }
    return ok ? 0 : 1;
}
