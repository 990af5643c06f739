// Renders the three mode scenes mid-game offscreen and writes one screenshot of each: the game
// against the computer while it thinks, the game for two after a few moves with the camera on
// Black's side, and the trials after twenty moves. Then the ends of games: a continued capture
// waiting for its second jump, the end panels of the game against the computer (won and lost,
// with the celebration), of the game for two and of a draw, and the trials with queens. Run
// with SDL_VIDEODRIVER=offscreen; the output folder is the first argument (default
// docs/screenshots).
#include <cstdio>
#include <string>

#include <memory>

#include "board/Board.h"
#include "board/Game.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopSession.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"
#include "scenes/StartPositions.h"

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

// A game whose frames are drawn as they run, so that what only lives in the renderer (the
// victory particles) is in the picture; the picture is the last frame drawn.
class Watched {
public:
    explicit Watched(const std::string& pieces, int slot) {
        engine_.screen() = {kWidth, kHeight};
        engine_.settings().SetString("p1", "Ala");
        engine_.settings().SetString("p2", "Olek");
        c3d::scenes::RegisterAll(engine_.registry());
        if (!pieces.empty() && !c3d::scenes::RegisterWithPieces(engine_.registry(), slot, pieces).empty())
            std::fprintf(stderr, "bad pieces %s\n", pieces.c_str());
        engine_.LoadSceneNow(slot);
        c3d::desktop::SessionOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.hidden = true;
        o.audio = false;
        o.msaaOnSoftware = true;
        std::string error;
        session_ = c3d::desktop::DesktopSession::Open(engine_, o, &error);
        if (!session_) std::fprintf(stderr, "no session: %s\n", error.c_str());
        Frame();
    }
    [[nodiscard]] bool ok() const { return session_ != nullptr; }
    engine::Engine& engine() { return engine_; }
    c3d::Board* board() {
        engine::GameObject* start = engine_.scene().Find("StartPoint");
        return start ? start->GetComponent<c3d::Board>() : nullptr;
    }
    void Frame() {
        if (!session_) return;
        session_->RunFrame(kFrame);
        session_->Present();
    }
    void Run(double seconds) {
        const double until = engine_.time().time + seconds - 1e-6;
        while (engine_.time().time < until) Frame();
    }
    void Tap(glm::vec3 world) {
        const glm::vec3 s = engine_.mainCamera()->WorldToScreenPoint(world);
        engine_.input().queuePointerPosition({s.x, s.y});
        engine_.input().queueButtonDown(0);
        Frame();
        engine_.input().queueButtonUp(0);
        Frame();
    }
    void Move(int c1, int r1, int c2, int r2) {
        Tap({static_cast<float>(c1), 0.45f, static_cast<float>(r1)});
        Tap({static_cast<float>(c2), 0.26f, static_cast<float>(r2)});
    }
    bool Shoot(const std::string& path) {
        if (!session_) return false;
        session_->RunFrame(kFrame);
        const bool ok = c3d::desktop::WritePng(session_->Capture(), path);
        session_->Present();
        std::printf("%s %s\n", path.c_str(), ok ? "written" : "FAILED");
        return ok;
    }

private:
    engine::Engine engine_;
    std::unique_ptr<c3d::desktop::DesktopSession> session_;
};

// The ends of games, each from a position of its own.
bool ShootEnds(const std::string& folder) {
    bool ok = true;
    {
        c3d::Game::s_player = "White";
        Watched g("w@2,2 b@3,3 b@5,5 b@7,7 b@0,6 w@4,0 w@6,0 b@1,7", c3d::scenes::kAI);
        g.Move(2, 2, 4, 4);  // the capture can go on over (5,5): the man stays selected
        g.Run(0.2);
        ok &= g.ok() && g.Shoot(folder + "/mode-ai-continued-capture.png");
    }
    {
        c3d::Game::s_player = "White";
        Watched g("w@2,2 b@3,3 w@0,0 w@6,0", c3d::scenes::kAI);
        g.Move(2, 2, 4, 4);  // White takes Black's last piece
        g.Run(2.4);          // the celebration rises over the board
        ok &= g.ok() && g.Shoot(folder + "/mode-ai-win.png");
    }
    {
        c3d::Game::s_player = "White";
        Watched g("w@3,3 b@5,5 b@0,6", c3d::scenes::kAI);
        g.Move(3, 3, 4, 4);  // the computer jumps White's last man
        g.Run(3.4);
        ok &= g.ok() && g.Shoot(folder + "/mode-ai-loss.png");
    }
    {
        c3d::Game::s_player = "White";
        Watched g("w@2,2 b@3,3 b@5,5 w@0,0", c3d::scenes::kLocal);
        g.Run(3.0);          // the opening flight
        g.Move(2, 2, 4, 4);  // one jump, and the man stays selected for the second
        g.Run(0.8);
        g.Tap({6.0f, 0.26f, 6.0f});
        g.Run(2.4);
        ok &= g.ok() && g.Shoot(folder + "/mode-local-win.png");
    }
    {
        c3d::Game::s_player = "White";
        Watched g("", c3d::scenes::kLocal);
        g.Run(3.0);
        if (c3d::Board* b = g.board()) b->quietMoves.Restore(2 * c3d::QuietMoves::kMovesEachSide - 2);
        g.Move(2, 2, 3, 3);  // White's fifteenth quiet move
        g.Run(2.0);
        g.Move(5, 5, 4, 4);  // Black's fifteenth
        g.Run(1.5);
        ok &= g.ok() && g.Shoot(folder + "/mode-local-draw.png");
    }
    {
        Watched g("w@1,5 w@3,5 w@6,4 b@1,1 b@3,1 b@6,2", c3d::scenes::kTrials);
        for (int i = 0; i < 6; ++i) g.Frame();  // the men reach the far rows and are crowned
        if (engine::GameObject* pause = g.engine().scene().Find("StartStopMove"))
            if (auto* b = pause->GetComponent<engine::Button>()) b->Click();
        ok &= g.ok() && g.Shoot(folder + "/mode-trials-queens.png");
    }
    c3d::Game::s_player = "White";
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
    ok &= ShootEnds(folder);
    return ok ? 0 : 1;
}
