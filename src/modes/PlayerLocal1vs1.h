#pragma once
// The controller of the game for two people on one device. Taps become board requests (select a
// piece of the side to move, move it to a marked square) and moves are animated. After each
// move the same side goes on when the moving piece captured and can capture again; otherwise the
// turn passes: the indicators swap and the change of side is shown (the camera turns to face the
// side to move; the turn clip plays forward for Black, backward for White).
//
// Ends (modes/EndRules.h): after every move the side now to move loses when it cannot move,
// and fifteen moves by each side without a capture draw; a finished game takes no more taps.
//
// After a capture that can go on, taps wait until the jump has landed; then the capturing man is
// selected with its markers shown (the tap the player would make, made for them), so the next
// jump is a single tap on a marker.
//
// Timing: a tap is taken in the frame the press ends (Input::GetTap: a press that moved less
// than 8 pixels; a drag pans the camera instead) and acted on in the next physics step. In the
// frame after any change of the side to move (a move, SetPlayerColour, the side-choice screens)
// the camera's change state starts and taps are ignored for 0.5 s (isAnimating, class-wide, so
// every instance stops reading taps).
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "comforts/PlayMode.h"
#include "comforts/Strength.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace c3d {

class Board;
class Game;

class PlayerLocal1vs1 final : public engine::Component, public comforts::PlayMode {
public:
    static constexpr double kCameraStartDelay = 0.5;
    static constexpr double kChangeSeconds = 0.5;     // taps are ignored this long after a change
    static constexpr double kTurnClipDelay = 0.5;
    static constexpr float kTurnClipSpeed = 0.5f;
    static constexpr const char* kTurnClip = "turnanimationnew";
    static constexpr double kJumpWaitLimit = 2.0;  // a jump's clip is far shorter; a guard only

    // True while the camera's change-of-side animation runs; taps are ignored meanwhile.
    static inline bool isAnimating = false;

    engine::Camera* cam = nullptr;        // the main camera, taken at the first frame
    Board* b_Board = nullptr;             // the board on "StartPoint"
    Game* g_Game = nullptr;               // the turn controller on the same object
    std::optional<std::string> s_temp;    // tag of the object hit by the last tap; none: no hit
    bool click = false;                   // a tap waits for the next physics step
    std::string s_playerColor = "White";  // the colour last given to SetPlayerColour
    std::string oldColor;                 // the side to move as this controller last saw it
    engine::GameObject* T1 = nullptr;        // set in the scene: White's turn indicator
    engine::GameObject* T2 = nullptr;        // set in the scene: Black's turn indicator
    engine::GameObject* animition = nullptr; // set in the scene: carries the turn clip's player

    // The hint's search depth (the strength chosen in the settings), read at the first frame.
    int i_depth = comforts::kDefaultDepth;

    void SetPlayerColour(const std::string& ChangeTo);
    std::optional<std::string> GetClickObject();
    void Move();

    // Timed sequences, each started by this controller.
    engine::Coroutine StartCameraAnimation();
    engine::Coroutine ChangeMove(std::string anim);
    engine::Coroutine PlayTurnAnimationB();
    engine::Coroutine PlayTurnAnimationW();

    // --- comforts::PlayMode: both sides are people; busy while a piece or the view moves -------
    [[nodiscard]] bool PersonPlays(std::string_view) const override { return true; }
    [[nodiscard]] std::string ViewingSide() const override;
    [[nodiscard]] bool Busy() const override;
    void PositionRestored() override;
    [[nodiscard]] int SearchDepth() const override { return i_depth; }
    void SetSearchDepth(int depth) override { i_depth = depth; }
    void TapObject(engine::GameObject* object) override;

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;
    // A scene left during the change animation must not leave taps blocked in the next one.
    void onDestroy() override;

private:
    void PlayCameraState(const std::string& state);
    void PassTurn(const std::string& to);
    // After a capture that goes on: once the jump has landed, selects the man and shows its
    // markers. Taps wait meanwhile (a tap on a man in mid-air would read a square it is not on).
    engine::Coroutine SelectAfterJump(engine::GameObject* piece, std::string side, glm::vec3 landing);
    bool ownsAnimating_ = false;
    bool jumpPending_ = false;
};

}  // namespace c3d
