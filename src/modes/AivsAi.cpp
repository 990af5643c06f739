#include "modes/AivsAi.h"

#include <glm/geometric.hpp>

#include "ai/AI.h"
#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "modes/ResultsFile.h"
#include "modes/TrialsSchedule.h"

namespace c3d {

namespace {
// A single diagonal step measures about 1.41, a jump about 2.83.
constexpr float kJumpDistance = 2.8f;
}  // namespace

AivsAi::AivsAi() = default;
AivsAi::~AivsAi() = default;

void AivsAi::start() {
    s_player = "White";
    c_board = gameObject().GetComponent<Board>();
    c_ai = std::make_unique<ai::AI>();

    const modes::TrialStart next = modes::StartNextTrial(engine().settings());
    i_deep_white = next.deepWhite;
    i_deep_black = next.deepBlack;
    if (!next.stored()) {
        // The start could not be counted: playing would use a place in the series that the
        // schedule does not know about (a game played twice, or a pair overrun).
        b_temp = false;
        b_scheduleFailed = true;
        engine::Log::Error("Trials: no game is played because the schedule cannot be stored: " +
                           next.storeError);
    } else if (next.seriesOver()) {
        b_temp = false;
        b_seriesOver = true;
        engine::Log::Info("The trials' series is over: every pair of depths has played its games");
    }
    // The sliders show the depths this game plays (not their creation values), so that moving
    // one starts from what is really being played.
    if (ui_deep_white) ui_deep_white->setValueWithoutNotify(static_cast<float>(i_deep_white));
    if (ui_deep_black) ui_deep_black->setValueWithoutNotify(static_cast<float>(i_deep_black));
}

void AivsAi::update() {
    if (b_temp && !b_paused) {
        b_temp = false;
        b_temp = AiVsAi();
    }
}

bool AivsAi::AiVsAi() {
    engine::Log::Info(std::to_string(i_deep_white));
    engine::Log::Info(std::to_string(i_deep_black));
    if (!c_board || !c_ai) return false;  // set-up has not run: nothing to play on
    PawnGrid& grid = c_board->g_pawns;

    const bool white = s_player == "White";
    const std::string side = white ? "White" : "Black";
    const int depth = white ? i_deep_white : i_deep_black;
    const auto list = c_ai->ControlAi(grid, side, depth);

    if (i_movesWithoutKill >= kDrawAfterQuietPairs) return EndGame(0, 0, 0, 0);  // list not played
    if (list) {
        ++i_number_of_moves;
        for (std::size_t i = 0; i + 1 < list->size(); i += 2) {
            const glm::vec2 from = (*list)[i];
            const glm::vec2 to = (*list)[i + 1];
            const auto fromSquare = SquareOf(from);
            const auto toSquare = SquareOf(to);
            if (!fromSquare || !toSquare) break;  // the search only names squares of the board
            ++i_movesWithoutKill;
            engine::GameObject* piece = PieceAt(grid, *fromSquare);
            if (piece) {
                const glm::vec3 p = piece->transform().position();
                piece->transform().setPosition({to.x, p.y, to.y});
            }
            if (glm::distance(from, to) > kJumpDistance) {
                i_movesWithoutKill = 0;
                // Walk from the target back toward the origin: the first piece met is the jumped one.
                const glm::vec2 mid = ai::AI::FindPawnBetween(grid, to, from);
                if (const auto midSquare = SquareOf(mid)) {
                    if (engine::GameObject* captured = PieceAt(grid, *midSquare))
                        scene().DestroyImmediate(*captured);
                    Cell(grid, *midSquare) = nullptr;
                }
            }
            Cell(grid, *toSquare) = Cell(grid, *fromSquare);
            Cell(grid, *fromSquare) = nullptr;
            // Reaching the far row renames the man; that name is the whole promotion.
            if (engine::GameObject* moved = PieceAt(grid, *toSquare)) {
                if (white && toSquare->row == kBoardSize - 1) moved->setName("WhiteQueen");
                else if (!white && toSquare->row == 0) moved->setName("BlackQueen");
            }
        }
        s_player = white ? "Black" : "White";
        b_play = false;
        return true;
    }
    // The side to move has no move and loses; the game is over whether or not the line was
    // written, so no further step is played in this scene either way.
    if (white) EndGame(0, 1, 0, i_number_of_moves);
    else EndGame(1, 0, i_number_of_moves, 0);
    return false;
}

bool AivsAi::EndGame(int iWhiteWin, int iBlackWin, int iWhiteMoves, int iBlackMoves) {
    if (!SaveToFile(i_deep_white, i_deep_black, iWhiteWin, iBlackWin, iWhiteMoves, iBlackMoves))
        return false;  // the step ends here: no reload, no further move
    RestartScene();
    b_play = false;
    return true;
}

bool AivsAi::SaveToFile(int iDeepWhite, int iDeepBlack, int iWhiteWin, int iBlackWin,
                        int iWhiteMoves, int iBlackMoves) {
    engine::Log::Info("SAVE");
    const engine::FileResult written = modes::AppendResult(
        engine().files(), {iDeepWhite, iDeepBlack, iWhiteWin, iBlackWin, iWhiteMoves, iBlackMoves});
    if (!written) {
        engine::Log::Error("Cannot append the trial's result to \"" + std::string(modes::kResultsFileName) +
                           "\": " + written.error);
        return false;
    }
    return true;
}

void AivsAi::RestartScene() {
    if (i_sceneSlot < 0) {
        engine::Log::Error("AivsAi: the scene gave no slot to reload");
        return;
    }
    engine().LoadScene(i_sceneSlot);
}

void AivsAi::StartStopMove() {
    b_play = !b_play;
    b_paused = !b_paused;
}

void AivsAi::DeepWhite() {
    if (!ui_deep_white) return;
    i_deep_white = engine::RoundToInt(ui_deep_white->value());
    engine::Log::Info("WHITE: " + std::to_string(i_deep_white));
}

void AivsAi::DeepBlack() {
    if (!ui_deep_black) return;
    i_deep_black = engine::RoundToInt(ui_deep_black->value());
    engine::Log::Info("BLACK: " + std::to_string(i_deep_black));
}

}  // namespace c3d
