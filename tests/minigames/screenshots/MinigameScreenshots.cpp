// Renders the two extra games offscreen and writes screenshots: the drag board mid-game with a
// piece being dragged and at its end, four-in-a-row early on with the advisor's hint arrow,
// against the computer in mid-game, and a finished game with its line of four. Run with
// SDL_VIDEODRIVER=offscreen from the repository's root; the output folder is the first argument
// (default docs/screenshots). The drag board replays tests/minigames/scripts/drag-board-game.txt.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/DesktopApp.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "minigames/ComputerOpponent.h"
#include "minigames/GameController.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace {

// Game seconds handed to each Frame call, so fifty frames make one second of game time however
// long the drawing takes.
constexpr float kFrame = 0.02f;
// The engine's screen and the picture use the same size, so pointer positions and the rendered
// layout refer to one and the same screen.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Advances the game by whole frames. The margin of a millionth absorbs rounding in the summed
// steps: 0.2 seconds should take ten frames, and a sum slightly below 0.2 would otherwise add an
// eleventh.
void Run(engine::Engine& engine, double seconds) {
    const double until = engine.time().time + seconds - 1e-6;
    while (engine.time().time < until) engine.Frame(kFrame);
}

// Reports a failed picture and hands the result back instead of stopping, so the caller can go on
// to the next one.
bool Shoot(engine::Engine& engine, const std::string& path) {
    const bool ok = c3d::desktop::RenderScreenshot(engine, path, kWidth, kHeight);
    std::printf("%s %s\n", path.c_str(), ok ? "written" : "FAILED");
    return ok;
}

struct DragLine {
    glm::vec2 from, to;
};
// Keeps the lines that start with "drag" and carry all five numbers; others are skipped. The frame
// count has to be there but is dropped, because the callers choose their own number of steps. A
// file that cannot be opened gives an empty list, which main checks for.
std::vector<DragLine> ScriptDrags(const std::string& path) {
    std::vector<DragLine> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command;
        DragLine d;
        int frames = 0;
        if (words >> command && command == "drag" && words >> d.from.x >> d.from.y >> d.to.x >> d.to.y >> frames)
            out.push_back(d);
    }
    return out;
}

// A press, a slide in `steps` frames and (unless `hold`) the release.
void Drag(engine::Engine& engine, const DragLine& d, int steps, bool hold = false) {
    // The position is queued ahead of the button, so the press happens on the piece and not where
    // the pointer was last.
    engine.input().queuePointerPosition(d.from);
    engine.input().queueButtonDown(0);
    engine.Frame(kFrame);
    // Counting from 1 to steps ends exactly on the target: four steps put the pointer at 1/4, 1/2,
    // 3/4 and the full way, with one frame for each.
    for (int i = 1; i <= steps; ++i) {
        engine.input().queuePointerPosition(d.from + (d.to - d.from) * (static_cast<float>(i) / static_cast<float>(steps)));
        engine.Frame(kFrame);
    }
    // With hold the button stays down, and the caller has to queue the release before the next
    // drag.
    if (hold) return;
    engine.input().queueButtonUp(0);
    engine.Frame(kFrame);
}

// Aims at the middle of the column, so column 6 becomes x = 6.5, and lets the main camera turn
// that into a screen position. A scene with a camera must therefore be loaded. Press and release
// go into separate frames.
void Tap(engine::Engine& engine, int column) {
    const glm::vec3 s = engine.mainCamera()->WorldToScreenPoint({static_cast<float>(column) + 0.5f, 4.5f, 0.0f});
    engine.input().queuePointerPosition({s.x, s.y});
    engine.input().queueButtonDown(0);
    engine.Frame(kFrame);
    engine.input().queueButtonUp(0);
    engine.Frame(kFrame);
}

}  // namespace

// Each block builds its own engine, so no board, pointer or clock carries over from one game to
// the next. A failed picture clears ok but the remaining ones are still taken, and the exit code
// is 0 only if all of them were written.
int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "docs/screenshots";
    if (!c3d::desktop::DisplayAvailable()) {
        std::fprintf(stderr, "no display: set SDL_VIDEODRIVER=offscreen\n");
        return 1;
    }
    bool ok = true;
    {
        const std::vector<DragLine> drags = ScriptDrags("tests/minigames/scripts/drag-board-game.txt");
        // Besides catching a wrong working directory, this makes sure that drags[11] and the loops
        // around it stay inside the list.
        if (drags.size() < 20) {
            std::fprintf(stderr, "run from the repository's root (the drag-board script was not found)\n");
            return 1;
        }
        engine::Engine engine;
        engine.screen() = {kWidth, kHeight};
        // In lockstep the frames wait for background work, so what a picture shows does not depend
        // on how fast a thread happened to run.
        engine.setLockstepBackground(true);
        c3d::scenes::RegisterAll(engine.registry());
        engine.LoadSceneNow(c3d::scenes::kDragBoard);
        Run(engine, 3.1);
        for (std::size_t i = 0; i < 11; ++i) Drag(engine, drags[i], 4);
        Drag(engine, drags[11], 6, true);  // half-way through the next move, the piece in the air
        // The held drag has already slid the pointer all the way to its target. This takes it back
        // to 55% of the way, and the frame after it lets the game follow before the picture.
        engine.input().queuePointerPosition(drags[11].from + (drags[11].to - drags[11].from) * 0.55f);
        engine.Frame(kFrame);
        ok &= Shoot(engine, folder + "/drag-board-mid-play.png");
        // The pointer has to return to the target before the button is released, or the piece
        // would be dropped on the way and the rest of the script would meet a different board.
        engine.input().queuePointerPosition(drags[11].to);
        engine.input().queueButtonUp(0);
        engine.Frame(kFrame);
        for (std::size_t i = 12; i < drags.size(); ++i) Drag(engine, drags[i], 4);
        Run(engine, 0.2);
        ok &= Shoot(engine, folder + "/drag-board-victory.png");
    }
    {
        engine::Engine engine;
        engine.screen() = {kWidth, kHeight};
        engine.setLockstepBackground(true);
        c3d::scenes::RegisterAll(engine.registry());
        engine.LoadSceneNow(c3d::scenes::kFourInARow);
        engine.Frame(kFrame);
        for (const int c : {6, 7, 7}) Tap(engine, c);
        Run(engine, 1.0);
        ok &= Shoot(engine, folder + "/four-in-a-row-hint.png");
    }
    {
        engine::Engine engine;
        engine.screen() = {kWidth, kHeight};
        engine.setLockstepBackground(true);
        c3d::scenes::RegisterAll(engine.registry());
        engine.LoadSceneNow(c3d::scenes::kFourInARow);
        engine.Frame(kFrame);
        auto* opponent = engine.scene().FindObjectOfType<c3d::minigames::ComputerOpponent>();
        auto* game = engine.scene().FindObjectOfType<c3d::minigames::GameController>();
        // The opponent is set up before Restart, so the new game begins with the computer already
        // playing.
        opponent->strength = 5;
        opponent->Play(true, false);
        game->Restart();
        for (const int c : {6, 5, 7, 8, 4, 6}) {
            Tap(engine, c);
            // Fifteen frames pass between taps, which leaves the computer time to answer before
            // the next disk.
            Run(engine, 0.3);
        }
        Run(engine, 1.0);
        ok &= Shoot(engine, folder + "/four-in-a-row-mid-play.png");
    }
    {
        engine::Engine engine;
        engine.screen() = {kWidth, kHeight};
        engine.setLockstepBackground(true);
        c3d::scenes::RegisterAll(engine.registry());
        engine.LoadSceneNow(c3d::scenes::kFourInARow);
        engine.Frame(kFrame);
        // Red completes a rising diagonal from (3, 0) to (6, 3).
        for (const int c : {3, 4, 4, 5, 5, 6, 5, 6, 6, 9, 6}) Tap(engine, c);
        // The taps alternate between the sides. The first player's disks from taps 1, 3, 7 and 11
        // land on (3, 0), (4, 1), (5, 2) and (6, 3); the other taps build up the columns below
        // them, and tap 10 in column 9 only passes the turn.
        Run(engine, 1.3);
        ok &= Shoot(engine, folder + "/four-in-a-row-result.png");
    }
    return ok ? 0 : 1;
}
