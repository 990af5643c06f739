#pragma once
// Shows an animated move by playing clips on the selected piece's animation controller: a step
// trigger for a one-square move, a capture trigger for a jump, and for a move over three or more
// squares a timed sequence of step and capture states around the piece in between. The clips,
// not the board, carry the piece to its new world position (see PieceAnimator.h).
//
// Lives on the board's object (added by the board at creation) and is started by MovePawn
// before the grid is updated.
#include <string>

#include "board/PawnGrid.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace c3d {

class Board;

class Animations final : public engine::Component {
public:
    // The names of one diagonal direction: triggers for a step and a jump, and the states the
    // long-move sequence plays.
    struct DirectionNames {
        const char* stepTrigger;
        const char* captureTrigger;
        const char* stepState;
        const char* captureState;
    };
    // Indexed by DirectionIndex: left-forward, left-back, right-forward, right-back (forward is
    // towards row 7, left towards column 0).
    static constexpr DirectionNames kDirections[4] = {
        {"wlewo", "zabijlewo", "Wlewo", "ZabijWLewo"},
        {"lewotyl", "zabijlewotyl", "LewoTyl", "ZabijLewoTyl"},
        {"wprawo", "zabijprawo", "Wprawo", "ZabijWPrawo"},
        {"prawotyl", "zabijprawotyl", "PrawoTyl", "ZabijPrawoTyl"},
    };
    [[nodiscard]] static constexpr int DirectionIndex(float dx, float dz) {
        return (dx > 0.0f ? 2 : 0) + (dz < 0.0f ? 1 : 0);
    }
    static constexpr float kLongMoveInterval = 0.5f;

    glm::vec3 v3_queenKillPosition{0.0f};
    bool b_animationIsRunningFirstStep = false;
    bool b_animationIsRunningSecondStep = false;  // never set
    std::string direction;
    Board* b_Board = nullptr;  // the board on the same object, taken at the first frame

    [[nodiscard]] glm::vec3 V3_QueenKillPosition() const { return v3_queenKillPosition; }
    void V3_QueenKillPosition(const glm::vec3& value) { v3_queenKillPosition = value; }
    [[nodiscard]] bool B_AnimationIsRunningSecondStep() const { return b_animationIsRunningSecondStep; }

    // Picks the clip by the move's direction and length (MoveOn: destination, MoveFrom: the
    // piece's current world position). Moves along a row or column play nothing; a long move
    // with no piece between its ends plays nothing either.
    void AnimationStart(const glm::vec3& MoveOn, const glm::vec3& MoveFrom, PawnGrid& g_pawns);

    // The long move: n steps, the capture (removing the piece on destroyposition), n1 steps,
    // `time` seconds apart. Acts on whatever piece is selected at each step. g_pawns must
    // outlive the sequence (it is the board's grid, on the same object).
    engine::Coroutine PlayAnimInterval(int n, int n1, float time, std::string animName,
                                       std::string animKill, PawnGrid& g_pawns,
                                       glm::vec2 destroyposition);

protected:
    void start() override;

private:
    void PlayOnSelected(const std::string& state);
    void TriggerOnSelected(const std::string& trigger);
};

}  // namespace c3d
