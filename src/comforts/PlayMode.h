#pragma once
// What the comforts (undo, hint, keyboard play, the journal) need from the mode controller of a
// play scene. The controllers of the game against the computer and of the game for two
// implement it; comforts never include mode code, so this is the whole of what they know.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace c3d::comforts {

class PlayMode {
public:
    virtual ~PlayMode() = default;

    // Whether a person plays `side` ("White" or "Black"): only White against the computer, both
    // sides in the game for two. Undo goes back to the start of such a side's turn.
    [[nodiscard]] virtual bool PersonPlays(std::string_view side) const = 0;
    // The side the board is seen from now: the arrow keys move the cursor as that player sees
    // the board.
    [[nodiscard]] virtual std::string ViewingSide() const = 0;
    // A move is being animated, the view is turning or the computer is about to move: undo, redo,
    // the hint and keyboard moves wait.
    [[nodiscard]] virtual bool Busy() const = 0;
    // The board was set to another position (undo, redo, a resumed game): the controller shows
    // whose turn it is and forgets a tap it had not acted on.
    virtual void PositionRestored() = 0;
    // The game's strength: the computer's search depth (also the hint's).
    [[nodiscard]] virtual int SearchDepth() const = 0;
    virtual void SetSearchDepth(int depth) = 0;
    // A keyboard "tap" on an object (a piece or a move marker), taken as a finger's tap would be
    // when the controller reads taps now; null does nothing.
    virtual void TapObject(engine::GameObject* object) = 0;
};

}  // namespace c3d::comforts
