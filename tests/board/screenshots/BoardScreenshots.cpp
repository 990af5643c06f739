// Renders the play scene offscreen and writes two screenshots: the start position with a
// selected man's markers, and the end panel after a White win. Run with
// SDL_VIDEODRIVER=offscreen; the output folder is the first argument (default docs/screenshots).
#include <cstdio>
#include <string>

#include "board/Board.h"
#include "board/Game.h"
#include "desktop/DesktopApp.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/PlayScene.h"

namespace {

// Both pictures can use the same slot, because each registers its scene with an engine of its own.
constexpr int kSlot = 1;

int Shoot(engine::Engine& engine, const std::string& path) {
    c3d::desktop::DesktopOptions options;
    options.frames = 3;
    options.fixedFrameTime = 0.02f;
    options.vsync = false;
    options.screenshotPath = path;
    const int rc = c3d::desktop::RunDesktop(engine, options);
    std::printf("%s -> %d\n", path.c_str(), rc);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "docs/screenshots";
    if (!c3d::desktop::DisplayAvailable()) {
        std::fprintf(stderr, "no display: set SDL_VIDEODRIVER=offscreen\n");
        return 1;
    }
    // Results are combined with OR, so a failed first picture does not stop the second but still
    // shows in the exit code.
    int rc = 0;
    {
        // The inner block destroys this engine before the next one is built. The names are stored
        // before the scene loads because the labels are filled from them.
        engine::Engine engine;
        engine.settings().SetString("p1", "Ala");
        engine.settings().SetString("p2", "Olek");
        c3d::scenes::PlayScene parts;
        // The builder runs when the slot is loaded and fills parts through the reference, so its
        // pointers may be used only after LoadSceneNow.
        engine.registry().Register(kSlot, "Local", [&](engine::Scene& s) {
            parts = c3d::scenes::BuildPlayScene(s, {});
        });
        engine.LoadSceneNow(kSlot);
        engine.Frame(0.02f);
        for (engine::GameObject* man : engine.scene().FindGameObjectsWithTag("WhitePawn")) {
            const glm::vec3 p = man->transform().position();
            if (engine::RoundToInt(p.x) == 2 && engine::RoundToInt(p.z) == 2) parts.board->SetActivePawn(man);
        }
        parts.game->CheckActivePawn();
        rc |= Shoot(engine, folder + "/board-start-markers.png");
    }
    {
        engine::Engine engine;
        engine.settings().SetString("p1", "Ala");
        engine.settings().SetString("p2", "Olek");
        c3d::scenes::PlayScene parts;
        c3d::scenes::PlaySceneOptions options;
        // The man on (3,3) is Black's only piece, so the jump from (2,2) to (4,4) wins the game
        // and brings up the end panel.
        options.pieces = c3d::scenes::ParsePieces("w@2,2 w@0,0 w@6,0 w@5,1 b@3,3");
        engine.registry().Register(kSlot, "Local", [&](engine::Scene& s) {
            parts = c3d::scenes::BuildPlayScene(s, options);
        });
        engine.LoadSceneNow(kSlot);
        engine.Frame(0.02f);
        parts.board->SetActivePawn(parts.board->g_pawns[2][2]);
        parts.game->CheckActivePawn();
        parts.board->MovePawn({4.0f, c3d::Board::kMarkerHeight, 4.0f});
        c3d::Game::DestroyQuads(engine.scene());
        // Fifty frames of 0.02 seconds make one second of game time.
        for (int i = 0; i < 50; ++i) engine.Frame(0.02f);  // the jump lands, confetti starts
        rc |= Shoot(engine, folder + "/board-end-panel.png");
    }
    return rc;
}
