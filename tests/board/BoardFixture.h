#pragma once
// A play scene loaded into a headless engine, with helpers to read the board and step time.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/Animations.h"
#include "board/Board.h"
#include "board/Game.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "presentation/ParticalAnim.h"
#include "presentation/ParticalAnimbalck.h"
#include "scenes/PlayScene.h"

namespace c3d::test {

inline constexpr int kTestSlot = 40;
inline constexpr float kFrame = 0.02f;

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override { Game::s_player = "White"; }
    void TearDown() override { Game::s_player = "White"; }

    // Loads a play scene named sceneName; pieces as "w@0,0 b@1,1 BQ@3,3" or none for the
    // standard start. Runs no frame.
    void Load(const std::string& sceneName, std::optional<std::string> pieces, int nextToUnlock = 0) {
        scenes::PlaySceneOptions options;
        if (pieces) {
            options.pieces = scenes::ParsePieces(*pieces);
            ASSERT_TRUE(options.pieces.has_value()) << *pieces;
        }
        options.nextToUnlock = nextToUnlock;
        engine.registry().Register(kTestSlot, sceneName, [this, options](engine::Scene& s) {
            parts = scenes::BuildPlayScene(s, options);
        });
        ASSERT_TRUE(engine.LoadSceneNow(kTestSlot));
    }
    // Loads and runs the first frame.
    void Start(const std::string& pieces, const std::string& sceneName = "Local") {
        Load(sceneName, pieces);
        Frames(1);
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // Runs frames until `seconds` of game time have passed.
    void Advance(double seconds) {
        const double until = engine.time().time + seconds - 1e-6;
        while (engine.time().time < until) engine.Frame(kFrame);
    }

    Board& board() { return *parts.board; }
    Game& game() { return *parts.game; }
    engine::Scene& scene() { return engine.scene(); }

    engine::GameObject* At(int c, int r) { return board().g_pawns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }
    engine::GameObject* LivePieceOn(int c, int r) {
        for (const char* tag : {"WhitePawn", "BlackPawn"})
            for (engine::GameObject* o : scene().FindGameObjectsWithTag(tag))
                if (SquareOf(o->transform().position()) == Square{c, r}) return o;
        return nullptr;
    }
    // Selects the piece on a square and asks for its markers, as a controller's physics step does.
    void Select(int c, int r) {
        engine::GameObject* piece = LivePieceOn(c, r);
        ASSERT_NE(piece, nullptr) << "no piece on " << c << "," << r;
        board().SetActivePawn(piece);
        game().CheckActivePawn();
    }
    std::vector<Square> Markers() {
        std::vector<Square> out;
        for (engine::GameObject* m : scene().FindGameObjectsWithTag("Quad"))
            out.push_back({engine::RoundToInt(m->transform().position().x), engine::RoundToInt(m->transform().position().z)});
        return out;
    }
    static glm::vec3 MarkerPoint(int c, int r) { return {static_cast<float>(c), Board::kMarkerHeight, static_cast<float>(r)}; }
    std::size_t SoundsPlayed(const std::string& clip) {
        const auto& played = engine.audio().played();
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
    }

    engine::Engine engine;
    scenes::PlayScene parts;
};

inline std::string Describe(const std::vector<Square>& squares) {
    std::string out;
    for (const Square& s : squares) out += "(" + std::to_string(s.column) + "," + std::to_string(s.row) + ") ";
    return out;
}

}  // namespace c3d::test
