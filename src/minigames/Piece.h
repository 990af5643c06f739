#pragma once
// A piece of the drag-and-drop checkers board (G12Board): its side and king flag, and the three
// tests the board asks of it. The tests read the board's 8 × 8 grid ([x][y], x the column, y the
// row, "up" towards higher y) and never change it.
//
// Every piece steps and captures diagonally in all four directions, backwards as well; the king
// flag only widens isForceMove (there is no promotion on this board: the flag comes from the
// piece's template and nothing changes it).
#include <array>

#include "engine/Component.h"

namespace c3d::minigames {

class Piece;
inline constexpr int kDragBoardSize = 8;
using PieceGrid = std::array<std::array<Piece*, kDragBoardSize>, kDragBoardSize>;

// True for 0 ≤ x, y ≤ 7.
[[nodiscard]] constexpr bool OnDragBoard(int x, int y) {
    return x >= 0 && x < kDragBoardSize && y >= 0 && y < kDragBoardSize;
}

class Piece final : public engine::Cloneable<Piece> {
public:
    bool IsWhite = false;  // the side (true: the white side); set in the template
    bool IsKing = false;   // set in the template

    // May this piece, on (x1, y1), move to (x2, y2)? A diagonal step onto an empty square, or a
    // diagonal jump over an opponent onto an empty square. A target off the board is refused.
    [[nodiscard]] bool validMove(const PieceGrid& board, int x1, int y1, int x2, int y2) const;
    // Can this piece, on (x, y), capture in at least one direction now?
    [[nodiscard]] bool isForceMoveN(const PieceGrid& board, int x, int y) const;
    // Is an opponent diagonally next to this piece in one of its own directions (white: up,
    // black: down, king: both) with a row of room behind it? The landing square is not looked
    // at, and the upward test wants y ≤ 4 (a white man on row 5 does not count).
    [[nodiscard]] bool isForceMove(const PieceGrid& board, int x, int y) const;

private:
    [[nodiscard]] bool opponentAt(const PieceGrid& board, int x, int y) const;
};

}  // namespace c3d::minigames
