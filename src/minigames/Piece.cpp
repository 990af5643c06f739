/*
 * Answers a checkers piece's move and capture questions from the grid alone. Squares are read
 * through one helper that gives null both for an empty square and for one off the board, so a test
 * for an empty landing square must check the bounds itself.
 */
#include "minigames/Piece.h"

#include <cstdlib>

namespace c3d::minigames {

namespace {
Piece* At(const PieceGrid& board, int x, int y) {
    return OnDragBoard(x, y) ? board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] : nullptr;
}
}  // namespace

bool Piece::opponentAt(const PieceGrid& board, int x, int y) const {
    const Piece* other = At(board, x, y);
    return other && other->IsWhite != IsWhite;
}

bool Piece::validMove(const PieceGrid& board, int x1, int y1, int x2, int y2) const {
    if (!OnDragBoard(x2, y2) || At(board, x2, y2)) return false;
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx == 1 && dy == 1) return true;
    // Both distances are 2, so the halves are exact: (2, 3) to (4, 5) jumps (3, 4).
    if (dx == 2 && dy == 2) return opponentAt(board, (x1 + x2) / 2, (y1 + y2) / 2);
    return false;
}

bool Piece::isForceMoveN(const PieceGrid& board, int x, int y) const {
    // From (6, 3) a rightward jump would land on column 8, so only the two leftward directions can
    // count.
    for (const int sx : {-1, 1})
        for (const int sy : {-1, 1})
            if (OnDragBoard(x + 2 * sx, y + 2 * sy) && opponentAt(board, x + sx, y + sy) &&
                !At(board, x + 2 * sx, y + 2 * sy))
                return true;
    return false;
}

bool Piece::isForceMove(const PieceGrid& board, int x, int y) const {
    // A king goes through both blocks and so looks up and down.
    if (IsWhite || IsKing) {
        if (x >= 2 && y <= 4 && opponentAt(board, x - 1, y + 1)) return true;
        if (x <= 5 && y <= 4 && opponentAt(board, x + 1, y + 1)) return true;
    }
    if (!IsWhite || IsKing) {
        if (x >= 2 && y >= 2 && opponentAt(board, x - 1, y - 1)) return true;
        if (x <= 5 && y >= 2 && opponentAt(board, x + 1, y - 1)) return true;
    }
    return false;
}

}  // namespace c3d::minigames
