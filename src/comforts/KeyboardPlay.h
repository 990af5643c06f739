#pragma once
// Playing without a pointer. The arrow keys move a cursor over the squares, as the board is seen
// (up is away from the viewer); Enter or Space on the cursor's square acts as a tap there (on a
// move marker if one stands there, else on the piece), so it selects a man and then plays a
// marker. Ctrl+Z takes back (undo), Ctrl+Y (or Ctrl+Shift+Z) redoes, H shows or hides the hint,
// Ctrl+S saves the game as PDN and M shows or hides the move list. Escape stays the back key of
// the app; the board's debug keys (d, k, p, r) keep their meaning where they are on.
//
// The cursor is a thin frame round its square, drawn above the move markers, so it never hides
// one. It shows from the first arrow key on.
#include <functional>

#include "board/PawnGrid.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine
namespace c3d {
class Board;
}

namespace c3d::comforts {

class GameHistory;
class Hint;
class PlayMode;

class KeyboardPlay final : public engine::Component {
public:
    static constexpr float kCursorHeight = 0.3f;
    static constexpr float kCursorHalf = 0.485f;  // the frame runs just outside a marker (half 0.45)
    static constexpr float kCursorWidth = 0.03f;

    Board* board = nullptr;                   // set in the scene
    PlayMode* mode = nullptr;                 // set in the scene
    GameHistory* history = nullptr;           // set in the scene (may be null: no undo)
    Hint* hint = nullptr;                     // set in the scene (may be null: no hint)
    engine::LineRenderer* cursor = nullptr;   // set in the scene: the frame round the square
    std::function<void()> saveGame;           // Ctrl+S (set in the scene)
    std::function<void()> toggleMoveList;     // M (set in the scene)

    [[nodiscard]] Square CursorSquare() const { return square_; }
    [[nodiscard]] bool CursorShown() const { return shown_; }
    void MoveCursorTo(Square square);
    // What a tap on the cursor's square hits: a move marker there, else the piece there, else null.
    [[nodiscard]] engine::GameObject* ObjectUnderCursor() const;

protected:
    void update() override;
    void lateUpdate() override;  // the frame follows the cursor

private:
    void Step(int right, int up);
    Square square_{2, 2};
    bool shown_ = false;
};

}  // namespace c3d::comforts
