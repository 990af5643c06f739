#pragma once
// The controller of the game against the computer: the person plays White, the computer Black
// with a six-ply search. Taps become board requests (select a white piece, move it to a marked
// square); the board checks legality, removes captured pieces and declares the end (Board,
// Game). After the person's move: a capture that can go on keeps White's turn; otherwise the
// computer's indicator and the thinking indicator appear, and one second later the computer's
// whole move (a capture chain included) is searched and placed in one step, and the turn comes
// back to White. Moves in this mode are placed at once, without animation.
//
// After a capture that can go on, the capturing man stays selected with its markers shown (the
// tap the person would make, made for them), so the next jump is a single tap on a marker.
//
// Timing: a tap is taken in the frame the press ends (Input::GetTap: a press that moved less
// than 8 pixels; one that went further panned the camera and selects nothing), when the board
// stores the target or selection, and acted on in the next physics step. Taps are dropped, not
// queued, while the side to move is not the person's (the computer's turn, or after
// SetPlayerColour("Black")).
//
// Ends (modes/EndRules.h): after every move the side to move loses when it cannot move (the
// computer never passes), fifteen moves by each side without a capture draw, and a finished
// game takes no more taps and gives the computer no more turns.
//
// The computer's search sees positions from Black's side: the controller sets the evaluation's
// viewing side to "Black" before each search, so trials played earlier in the same run (which
// leave it at "White") cannot turn the computer into a player that helps White.
#include <memory>
#include <optional>
#include <string>

#include "comforts/PlayMode.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine {
class GameObject;
}
namespace c3d::ai {
class AI;
}

namespace c3d {

class Board;
class Game;

class PlayerLocal final : public engine::Component, public comforts::PlayMode {
public:
    static constexpr int kComputerDepth = 6;         // the strength when none was chosen
    static constexpr double kThinkingSeconds = 1.0;  // the pause when none was chosen

    // The computer's search depth and its pause before each move: the player's choices in the
    // settings (comforts/Strength.h), read at the first frame; a resumed game brings its own.
    int i_depth = kComputerDepth;
    double thinkingSeconds = kThinkingSeconds;
    // Set in the scene of a challenge level: its own depth, whatever strength the settings hold.
    std::optional<int> levelDepth;
    // Set in the scene for a position with Black to move: the computer makes the first move.
    bool computerMovesFirst = false;

    Board* b_Board = nullptr;             // the board on "StartPoint"
    Game* g_Game = nullptr;               // the turn controller on the same object
    std::unique_ptr<ai::AI> c_ai;         // the computer opponent, made at the first frame
    std::optional<std::string> s_temp;    // tag of the object hit by the last tap; none: no hit
    bool click = false;                   // a tap waits for the next physics step
    std::string s_playerColor = "White";  // the colour last given to SetPlayerColour
    std::string myColor;                  // the person's side: the side to move at the first frame
    engine::GameObject* T1 = nullptr;       // set in the scene: White's turn indicator
    engine::GameObject* T2 = nullptr;       // set in the scene: Black's turn indicator
    engine::GameObject* thinking = nullptr; // set in the scene: shown during the computer's turn

    PlayerLocal();
    ~PlayerLocal() override;

    // From the user interface: stores the colour and makes it the side to move.
    void SetPlayerColour(const std::string& ChangeTo);
    // Picks the object under the pointer and gives the board what the tap means.
    std::optional<std::string> GetClickObject();
    // Executes the person's move to the tapped marker and settles the turn.
    void Move();
    // The computer's turn: one second's pause, then its move in one step.
    engine::Coroutine WhiteTurnWaite();

    // --- comforts::PlayMode: the person plays White; busy while the computer is to move -------
    [[nodiscard]] bool PersonPlays(std::string_view side) const override { return side == myColor; }
    [[nodiscard]] std::string ViewingSide() const override { return myColor; }
    [[nodiscard]] bool Busy() const override;
    void PositionRestored() override;
    [[nodiscard]] int SearchDepth() const override { return i_depth; }
    void SetSearchDepth(int depth) override { i_depth = depth; }
    void TapObject(engine::GameObject* object) override;

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    void PassToComputer(bool moveCaptured);
    void SelectForNextJump(engine::GameObject& piece);
    void ShowTurn();
    bool computerPending_ = false;  // WhiteTurnWaite is under way
};

}  // namespace c3d
