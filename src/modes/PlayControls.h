#pragma once
// The Resign and Restart controls of a play scene (the game against the computer, the game
// for two, the levels). Both ask for a second press before they act, so a slip of the finger
// does not end a game: the first press turns the button's label into a question for a few
// seconds, the second press within that time acts.
//
// Resign: the resigning side (the person in the game against the computer, the side to move in
// the game for two) loses through the board's victory operations; the button is hidden once the
// game is over. Restart: a new game in this scene, started by the side that started this one
// (the side to move is class-wide and would otherwise carry the last game's turn into the new
// one), through `restart` (the scene builder's reload of the current slot).
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
}

namespace c3d {

class Board;

class PlayControls final : public engine::Component {
public:
    static constexpr double kConfirmSeconds = 3.0;
    static constexpr const char* kResignLabel = "Resign";
    static constexpr const char* kRestartLabel = "Restart";
    static constexpr const char* kResignAsk = "Resign? Tap again";
    static constexpr const char* kRestartAsk = "Restart? Tap again";

    Board* board = nullptr;                    // set in the scene
    engine::Button* resignButton = nullptr;    // set in the scene
    engine::Button* restartButton = nullptr;   // set in the scene
    std::function<std::string()> resigningSide;  // who gives up; none: the side to move
    std::function<void()> restart;             // reloads the current slot (set in the scene)
    std::string startingSide = "White";        // the side to move when this game began

    // The buttons' presses (a first press asks, a second one acts).
    void PressResign();
    void PressRestart();
    // Act at once (the second press; also what a menu's confirmed choice would call).
    void Resign();
    void Restart();

protected:
    void lateUpdate() override;  // questions time out; Resign is hidden once the game is over

private:
    double resignAskedAt_ = -1.0;
    double restartAskedAt_ = -1.0;
};

}  // namespace c3d
