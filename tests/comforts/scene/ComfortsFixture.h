#pragma once
// The game's own mode scenes with their comforts, driven by taps as a player's finger would.
#include <random>
#include <string>
#include <vector>

#include "ModeFixture.h"
#include "RandomGames.h"
#include "comforts/BoardState.h"
#include "comforts/GameHistory.h"
#include "comforts/Hint.h"
#include "comforts/KeyboardPlay.h"
#include "comforts/SquareNumbers.h"
#include "comforts/Strength.h"
#include "modes/PlayerLocal.h"
#include "scenes/ModeScenes.h"
#include "scenes/SceneSlots.h"

namespace c3d::comforts {
inline void PrintTo(const BoardState& s, std::ostream* os) {
    *os << s.sideToMove << " to move, scores " << s.whiteScore << "-" << s.blackScore << ", b_kill " << s.b_kill
        << ", a_kill " << s.a_kill << ", quiet " << s.quietMoves << ", pieces";
    for (const PieceState& p : s.pieces)
        *os << " " << p.name << "@" << p.square.column << "," << p.square.row << "/" << p.height;
}
}  // namespace c3d::comforts

namespace c3d::test {

enum class Mode { AI, Local };

class ComfortsFixture : public ModeFixture {
protected:
    void LoadMode(Mode mode, const std::string& pieces = "") {
        mode_ = mode;
        scenes::PlaySceneOptions options = pieces.empty() ? scenes::PlaySceneOptions{} : Pieces(pieces);
        if (mode == Mode::AI) {
            Load(scenes::kAI, std::string(scenes::kAIName), [this, options](engine::Scene& s) {
                aiScene = scenes::BuildAiScene(s, options);
                play = aiScene.play;
                comforts = aiScene.comforts;
            });
        } else {
            Load(scenes::kLocal, std::string(scenes::kLocalName), [this, options](engine::Scene& s) {
                localScene = scenes::BuildLocalScene(s, options);
                play = localScene.play;
                comforts = localScene.comforts;
            });
        }
        Frames(2);  // the first frames: set-up of board, controller and comforts
        if (mode == Mode::Local) Advance(1.0);  // the camera's fly-down
    }
    Board& board() { return *play.board; }
    comforts::GameHistory& history() { return *comforts.history; }

    // A move by taps: the man, then its marker; then the game settles (the computer's reply
    // against the computer, the animations and the turn of the view in the game for two).
    void Play(Square from, Square to, bool settle = true) {
        TapPiece(from.column, from.row);
        TapMarker(to.column, to.row);
        if (settle) Settle();
    }
    void Settle() { Advance(mode_ == Mode::AI ? 1.1 : 1.3); }

    // The whole position, checked for what a position must be: the grid is what the scene
    // holds, and every piece bears its side's tag.
    comforts::BoardState Picture() {
        const PawnGrid grid = LiveCopy(board().g_pawns);
        board().FillArrayg_pawns();
        EXPECT_EQ(LiveCopy(board().g_pawns), grid) << "the grid is the scene's pieces";
        for (const char* tag : {"WhitePawn", "BlackPawn"})
            for (engine::GameObject* piece : scene().FindGameObjectsWithTag(tag))
                EXPECT_EQ(piece->tag(), scenes::SideTagOf(piece->name())) << piece->name();
        return comforts::CaptureBoardState(board());
    }

    // Every step or jump the side to move may make now (the markers' rules).
    std::vector<std::pair<Square, Square>> LegalSteps() {
        comforts::TurnState state = comforts::TurnStateOf(comforts::CaptureBoardState(board()));
        std::vector<std::pair<Square, Square>> out;
        for (auto [from, to] : comforts::test::LegalSteps(state)) {
            const auto a = comforts::SquareOfNumber(from);
            const auto b = comforts::SquareOfNumber(to);
            out.push_back({{a->column, a->row}, {b->column, b->row}});
        }
        return out;
    }

    Mode mode_ = Mode::AI;
    scenes::AiScene aiScene;
    scenes::LocalScene localScene;
    scenes::PlayScene play;
    scenes::PlayComforts comforts;
};

}  // namespace c3d::test
