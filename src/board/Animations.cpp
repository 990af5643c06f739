/*
 * Chooses animation clips for a move from its direction and length and plays them on the board's
 * selected piece. Short moves fire one trigger; a long move finds the piece between its ends on
 * the grid and leaves the timing to the PlayAnimInterval coroutine, which also destroys that
 * piece. The board pointer is taken in start, and without it the play calls do nothing.
 */
#include "board/Animations.h"

#include <cmath>

#include "ai/CompactPosition.h"
#include "board/Board.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace c3d {

namespace {

engine::Animator* AnimatorOf(engine::GameObject* piece) {
    if (!piece || piece->removed()) return nullptr;
    return piece->GetComponent<engine::Animator>();
}

}  // namespace

void Animations::start() { b_Board = gameObject().GetComponent<Board>(); }

void Animations::TriggerOnSelected(const std::string& trigger) {
    if (!b_Board) return;
    if (engine::Animator* a = AnimatorOf(b_Board->g_activePawn)) a->SetTrigger(trigger);
}

void Animations::PlayOnSelected(const std::string& state) {
    if (!b_Board) return;
    if (engine::Animator* a = AnimatorOf(b_Board->g_activePawn)) a->Play(state, 0, 0.0f);
}

void Animations::AnimationStart(const glm::vec3& MoveOn, const glm::vec3& MoveFrom, PawnGrid& g_pawns) {
    const float d = glm::distance(MoveOn, MoveFrom);
    const float dx = MoveOn.x - MoveFrom.x;
    const float dz = MoveOn.z - MoveFrom.z;
    if (dx == 0.0f || dz == 0.0f) return;
    const DirectionNames& names = kDirections[DirectionIndex(dx, dz)];

    // On one level a diagonal step measures about 1.41, a jump over one square about 2.83 and a
    // move of three squares about 4.24, so 1.5 and 3.5 separate the cases.
    if (d < 1.5f) {
        TriggerOnSelected(names.stepTrigger);
        return;
    }
    if (d < 3.5f) {
        TriggerOnSelected(names.captureTrigger);
        return;
    }
    if (d > 3.5f) {
        const glm::vec2 b = ai::FindPawnBetween(LiveCopy(g_pawns), glm::vec2(MoveFrom.x, MoveFrom.z),
                                                glm::vec2(MoveOn.x, MoveOn.z));
        if (b.x == -1.0f) return;  // nothing to jump: not a move this board offers
        // Steps before and after the jump: going from x 0 over a piece at 3 to 5 gives n = 2 and
        // n1 = 1.
        const int n = engine::RoundToInt(std::fabs(b.x - MoveFrom.x)) - 1;
        const int n1 = engine::RoundToInt(std::fabs(b.x - MoveOn.x)) - 1;
        StartCoroutine(PlayAnimInterval(n, n1, kLongMoveInterval, names.stepState, names.captureState,
                                        g_pawns, b));
    }
}

// The names are taken by value so that they live in the coroutine across its waits. With n 2, n1 1
// and half a second between clips, the clips come at 0, 0.5, 1 and 1.5 seconds, the third being
// the capture.
engine::Coroutine Animations::PlayAnimInterval(int n, int n1, float time, std::string animName,
                                               std::string animKill, PawnGrid& g_pawns,
                                               glm::vec2 destroyposition) {
    while (n > 0) {
        PlayOnSelected(animName);
        --n;
        co_await engine::waitSeconds(time);
    }
    PlayOnSelected(animKill);
    // The cell keeps its reference: the captured piece of a long move is neither scored nor
    // cleared from the grid (a removed object counts as an empty square).
    if (const auto s = SquareOf(destroyposition)) {
        if (engine::GameObject* captured = PieceAt(g_pawns, *s)) scene().DestroyImmediate(*captured);
    }
    co_await engine::waitSeconds(time);
    while (n1 > 0) {
        PlayOnSelected(animName);
        --n1;
        co_await engine::waitSeconds(time);
    }
}

}  // namespace c3d
