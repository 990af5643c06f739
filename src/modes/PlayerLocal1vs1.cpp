#include "modes/PlayerLocal1vs1.h"

#include "board/Board.h"
#include "board/Game.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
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

void PlayerLocal1vs1::start() {
    const bool whiteToMove = Game::s_player == "White";
    Show(T1, whiteToMove);
    Show(T2, !whiteToMove);
    cam = engine().mainCamera();
    StartCoroutine(StartCameraAnimation());
    if (engine::GameObject* startPoint = scene().Find("StartPoint")) {
        b_Board = startPoint->GetComponent<Board>();
        g_Game = startPoint->GetComponent<Game>();
    }
    oldColor = Game::s_player;
    i_depth = comforts::StoredDepth(engine().settings());
    if (!b_Board || !g_Game) {
        engine::Log::Error("PlayerLocal1vs1: no \"StartPoint\" with a Board and a Game");
        return;
    }
    (void)SettleEndAtStart(*b_Board, Game::s_player);  // a side to move that cannot move has lost
}

void PlayerLocal1vs1::onDestroy() {
    if (ownsAnimating_) isAnimating = false;
    ownsAnimating_ = false;
}

void PlayerLocal1vs1::SetPlayerColour(const std::string& ChangeTo) {
    s_playerColor = ChangeTo;
    Game::s_player = ChangeTo;
}

void PlayerLocal1vs1::update() {
    if (oldColor != Game::s_player) {
        engine::Log::Info("CORUTINE");
        StartCoroutine(ChangeMove(Game::s_player));  // sets oldColor before its first wait
    }
    if (b_Board && b_Board->GameOver()) return;  // the end panel stands: nobody moves any more
    if (!isAnimating && !jumpPending_ && engine().input().GetTap()) {
        click = true;
        s_temp = GetClickObject();
    }
}

std::optional<std::string> PlayerLocal1vs1::GetClickObject() {
    if (!b_Board) return std::nullopt;
    return HandTapToBoard(*b_Board, PickUnderPointer(engine()));
}

void PlayerLocal1vs1::fixedUpdate() {
    if (!click) return;
    ActOnTap(s_temp, g_Game, [this] { Move(); });
    click = false;
}

std::string PlayerLocal1vs1::ViewingSide() const { return Game::s_player; }

bool PlayerLocal1vs1::Busy() const {
    if (isAnimating || jumpPending_) return true;
    // A piece still travelling to its square: its clip has not ended.
    for (const char* tag : {"WhitePawn", "BlackPawn"})
        for (engine::GameObject* piece : scene().FindGameObjectsWithTag(tag))
            if (const auto* animator = piece->GetComponent<engine::Animator>())
                if (!animator->currentStateName().empty() && animator->normalizedTime() < 1.0f) return true;
    return false;
}

void PlayerLocal1vs1::PositionRestored() {
    click = false;
    s_temp.reset();
    const bool white = Game::s_player == "White";
    Show(T1, white);
    Show(T2, !white);
}

void PlayerLocal1vs1::TapObject(engine::GameObject* object) {
    if (!b_Board || !object || b_Board->GameOver() || isAnimating) return;
    click = true;
    s_temp = HandTapToBoard(*b_Board, object);
}

void PlayerLocal1vs1::PassTurn(const std::string& to) {
    oldColor = Game::s_player;
    Game::s_player = to;
    const bool white = to == "White";
    StartCoroutine(white ? PlayTurnAnimationW() : PlayTurnAnimationB());
    Show(T1, white);
    Show(T2, !white);
}

void PlayerLocal1vs1::Move() {
    if (!b_Board) return;
    Board& board = *b_Board;
    const int capturesBefore = CapturesSoFar(board);
    board.MovePawn(board.GetClickQuad());
    const bool captured = CapturesSoFar(board) > capturesBefore;
    engine::GameObject* active = board.GetActivePawn();
    const std::string movedName = active ? active->name() : std::string();
    engine::GameObject* jumpsOn = nullptr;  // the man whose capture goes on, if any

    if (Game::s_player == "White" || Game::s_player == "Black") {
        const bool white = Game::s_player == "White";
        const std::string enemy = white ? "Black" : "White";
        Show(T1, white);
        Show(T2, !white);
        if (board.B_Kill()) {
            board.B_Kill(false);
            board.FindBeating(board.GetClickQuad(), enemy, movedName);
            if (!KeepsTurn(board, captured)) {
                PassTurn(enemy);
                board.A_Kill(false);
            } else {  // the capture goes on: the same side jumps again
                jumpsOn = active;
            }
        } else {
            PassTurn(enemy);
        }
        if (SettleEndAfterMove(board, captured, Game::s_player)) jumpsOn = nullptr;
    }
    board.FindAllBeatings();
    Game::DestroyQuads(scene());
    if (jumpsOn) {
        jumpPending_ = true;
        StartCoroutine(SelectAfterJump(jumpsOn, Game::s_player, board.GetClickQuad()));
    }
}

engine::Coroutine PlayerLocal1vs1::SelectAfterJump(engine::GameObject* piece, std::string side, glm::vec3 landing) {
    // Wait until the jump's clip has put the man on its landing square: markers are computed
    // from where the man stands.
    const auto target = SquareOf(landing);
    const double giveUpAt = engine().time().time + kJumpWaitLimit;
    auto landed = [&] {
        if (piece->removed() || SquareOf(piece->transform().position()) != target) return false;
        const auto* animator = piece->GetComponent<engine::Animator>();
        return !animator || animator->normalizedTime() >= 1.0f;
    };
    while (!landed() && engine().time().time < giveUpAt) co_await engine::nextFrame();
    jumpPending_ = false;
    if (!b_Board || !g_Game || b_Board->GameOver() || piece->removed() || Game::s_player != side) co_return;
    // The tap the player would make next, made for them: the man stays selected with its
    // markers shown, so the next jump is a single tap on a marker.
    b_Board->FindAllBeatings();
    b_Board->SetActivePawn(piece);
    g_Game->CheckActivePawn();
}

void PlayerLocal1vs1::PlayCameraState(const std::string& state) {
    if (!cam) return;
    if (auto* animator = cam->gameObject().GetComponent<engine::Animator>()) animator->Play(state, 0, 0.0f);
}

engine::Coroutine PlayerLocal1vs1::StartCameraAnimation() {
    const std::string sideAtStart = Game::s_player;
    co_await engine::waitSeconds(kCameraStartDelay);
    // A change of side during the wait has already turned the camera to the side to move; the
    // fly-down, which ends on White's view, would turn it back to the wrong player.
    if (Game::s_player == sideAtStart) PlayCameraState("GoFullDown");
}

engine::Coroutine PlayerLocal1vs1::ChangeMove(std::string anim) {
    std::string state;
    if (anim == "Black") state = "ChangeToBlack";
    else if (anim == "White") state = "ChangeToWhite";
    else co_return;
    oldColor = Game::s_player;
    isAnimating = true;
    ownsAnimating_ = true;
    PlayCameraState(state);
    co_await engine::waitSeconds(kChangeSeconds);
    isAnimating = false;
    ownsAnimating_ = false;
}

engine::Coroutine PlayerLocal1vs1::PlayTurnAnimationB() {
    co_await engine::waitSeconds(kTurnClipDelay);
    auto* player = animition ? animition->GetComponent<engine::ClipPlayer>() : nullptr;
    if (!player) co_return;
    if (auto* clip = player->state(kTurnClip)) {
        clip->time = clip->clip.length;
        clip->speed = kTurnClipSpeed;
        player->Play(kTurnClip);
        clip->time = 0.0f;  // so it plays forward from its start
    }
}

engine::Coroutine PlayerLocal1vs1::PlayTurnAnimationW() {
    co_await engine::waitSeconds(kTurnClipDelay);
    auto* player = animition ? animition->GetComponent<engine::ClipPlayer>() : nullptr;
    if (!player) co_return;
    if (auto* clip = player->state(kTurnClip)) {
        clip->time = clip->clip.length;
        clip->speed = -kTurnClipSpeed;  // backward from its end
        player->Play(kTurnClip);
    }
}

}  // namespace c3d
