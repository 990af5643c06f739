#include "modes/PlayerLocal.h"

#include "ai/AI.h"
#include "ai/Evaluation.h"
#include "board/Board.h"
#include "board/Game.h"
#include "comforts/Strength.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "modes/BoardTap.h"
#include "modes/EndRules.h"
#include "modes/TurnRules.h"

namespace c3d {

namespace {
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

PlayerLocal::PlayerLocal() = default;
PlayerLocal::~PlayerLocal() = default;

void PlayerLocal::start() {
    Game::s_player = "White";
    Show(T1, true);
    Show(T2, false);
    Show(thinking, false);
    if (engine::GameObject* startPoint = scene().Find("StartPoint")) {
        b_Board = startPoint->GetComponent<Board>();
        g_Game = startPoint->GetComponent<Game>();
    }
    c_ai = std::make_unique<ai::AI>();
    myColor = Game::s_player;
    i_depth = levelDepth.value_or(comforts::StoredDepth(engine().settings()));
    thinkingSeconds = comforts::StoredPause(engine().settings());
    if (!b_Board || !g_Game) {
        engine::Log::Error("PlayerLocal: no \"StartPoint\" with a Board and a Game");
        return;
    }
    if (computerMovesFirst) {
        Game::s_player = "Black";
        ShowTurn();
        if (!SettleEndAtStart(*b_Board, "Black")) StartCoroutine(WhiteTurnWaite());
        return;
    }
    (void)SettleEndAtStart(*b_Board, myColor);  // a position in which the person cannot move is lost
}

void PlayerLocal::SetPlayerColour(const std::string& ChangeTo) {
    s_playerColor = ChangeTo;
    Game::s_player = ChangeTo;
}

void PlayerLocal::update() {
    if (b_Board && b_Board->GameOver()) {  // the end panel stands: nobody moves any more
        Show(thinking, false);
        return;
    }
    if (myColor != Game::s_player) return;  // the computer's turn: taps are dropped
    if (engine().input().GetTap()) {
        click = true;
        s_temp = GetClickObject();
    }
}

std::optional<std::string> PlayerLocal::GetClickObject() {
    if (!b_Board) return std::nullopt;
    return HandTapToBoard(*b_Board, PickUnderPointer(engine()));
}

void PlayerLocal::fixedUpdate() {
    if (!click) return;
    ActOnTap(s_temp, g_Game, [this] { Move(); });
    click = false;
}

void PlayerLocal::PassToComputer(bool moveCaptured) {
    Game::s_player = "Black";
    Show(T1, false);
    Show(T2, true);
    // A move that ended the game (every piece captured, Black left without a move, the draw)
    // gives the computer no turn: the end panel stands.
    if (SettleEndAfterMove(*b_Board, moveCaptured, "Black")) return;
    Show(thinking, true);
    StartCoroutine(WhiteTurnWaite());
}

bool PlayerLocal::Busy() const { return computerPending_ || Game::s_player != myColor; }

void PlayerLocal::ShowTurn() {
    const bool person = Game::s_player == myColor;
    Show(T1, Game::s_player == "White");
    Show(T2, Game::s_player != "White");
    Show(thinking, !person);
}

void PlayerLocal::PositionRestored() {
    click = false;
    s_temp.reset();
    ShowTurn();
    // A game resumed while the computer was to move: it moves now, after its pause.
    if (Game::s_player != myColor && !computerPending_ && b_Board && !b_Board->GameOver())
        StartCoroutine(WhiteTurnWaite());
}

void PlayerLocal::TapObject(engine::GameObject* object) {
    if (!b_Board || !object || b_Board->GameOver() || myColor != Game::s_player) return;
    click = true;
    s_temp = HandTapToBoard(*b_Board, object);
}

void PlayerLocal::Move() {
    if (!b_Board) return;
    Board& board = *b_Board;
    engine::GameObject* active = board.GetActivePawn();
    if (!active || active->removed()) return;  // a marker with no selected piece: nothing to move
    const glm::vec3 piece = active->transform().position();
    const glm::vec3 target = board.GetClickQuad();
    const int capturesBefore = CapturesSoFar(board);
    board.MovePawnWithoutAnimation({piece.x, piece.z}, {target.x, target.z});
    const bool captured = CapturesSoFar(board) > capturesBefore;
    const std::string movedName = active->name();
    engine::GameObject* jumpsOn = nullptr;  // the man whose capture goes on, if any

    if (Game::s_player == "White") {
        Show(T1, true);
        Show(T2, false);
        if (board.B_Kill()) {
            board.B_Kill(false);
            board.FindBeating(board.GetClickQuad(), "Black", movedName);
            if (!KeepsTurn(board, captured)) {
                board.A_Kill(false);
                PassToComputer(captured);
            } else {  // the capture goes on and White moves again
                if (!SettleEndAfterMove(board, captured, "White")) jumpsOn = active;
            }
        } else {
            PassToComputer(captured);
        }
    } else if (Game::s_player == "Black") {
        // Only when the side was changed between the tap and this step: no computer's turn.
        Show(T1, false);
        Show(T2, true);
        Show(thinking, true);
        const bool couldCapture = board.B_Kill();
        if (couldCapture) {
            board.B_Kill(false);
            board.FindBeating(board.GetClickQuad(), "White", movedName);
        }
        if (!(couldCapture && KeepsTurn(board, captured))) {
            Game::s_player = "White";
            Show(T1, true);
            Show(T2, false);
            Show(thinking, false);
            if (couldCapture) board.A_Kill(false);
        }
        (void)SettleEndAfterMove(board, captured, Game::s_player);
    }
    board.FindAllBeatings();
    Game::DestroyQuads(scene());
    if (jumpsOn) SelectForNextJump(*jumpsOn);
}

void PlayerLocal::SelectForNextJump(engine::GameObject& piece) {
    // The tap the person would make next, made for them: the man stays selected and its markers
    // show, so the second jump is one tap on a marker.
    if (!b_Board || !g_Game) return;
    b_Board->FindAllBeatings();
    b_Board->SetActivePawn(&piece);
    g_Game->CheckActivePawn();
}

engine::Coroutine PlayerLocal::WhiteTurnWaite() {
    computerPending_ = true;
    co_await engine::waitSeconds(thinkingSeconds);
    computerPending_ = false;
    bool moved = false;
    bool captured = false;
    // A game ended meanwhile (the person resigned) gets no computer move.
    if (b_Board && c_ai && !b_Board->GameOver()) {
        ai::Evaluation::s_viewer = "Black";  // the computer's side, whatever trials ran before
        const auto list = c_ai->ControlAi(LiveCopy(b_Board->g_pawns), "Black", i_depth);
        if (list) {
            const int capturesBefore = CapturesSoFar(*b_Board);
            b_Board->AiMove(list);
            captured = CapturesSoFar(*b_Board) > capturesBefore;
            moved = true;
        } else {
            // The computer does not pass: a side that cannot move loses.
            b_Board->NoMoveLeft("Black");
        }
    }
    Game::s_player = "White";
    if (b_Board) b_Board->A_Kill(false);
    Show(T1, true);
    Show(T2, false);
    Show(thinking, false);
    if (moved) (void)SettleEndAfterMove(*b_Board, captured, "White");
}

}  // namespace c3d
