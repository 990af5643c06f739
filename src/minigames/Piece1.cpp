/*
 * Works out three checkers tests in spelled-out branches: a white man takes the first branch, a
 * black man the second, and a king can reach both. Each method returns true at the first case that
 * fits and false after the last, reading the grid without changing it.
 */
#include "minigames/Piece1.h"

#include <cstdlib>

namespace c3d::minigames {

namespace {
// The grid's piece on (x, y); the literal rules only ever read squares on the board, and the
// guard keeps a stray call from reading outside the grid.
Piece* Cell(const PieceGrid& board, int x, int y) {
    if (!OnDragBoard(x, y)) return nullptr;
    return board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}
}  // namespace

bool Piece1::validMove(const PieceGrid& board, int x1, int y1, int x2, int y2) const {
    if (!OnDragBoard(x2, y2)) return false;
    if (Cell(board, x2, y2) != nullptr) return false;
    const int deltaMove = std::abs(x1 - x2);
    // Unlike the column distance this one keeps its sign, so each row test below names both signs.
    const int deltaMoveY = y2 - y1;
    if (IsWhite || IsKing) {
        if (deltaMove == 1) {
            if (deltaMoveY == 1 || deltaMoveY == -1) return true;
        } else if (deltaMove == 2) {
            if (deltaMoveY == 2 || deltaMoveY == -2) {
                Piece* p = Cell(board, (x1 + x2) / 2, (y1 + y2) / 2);
                if (p != nullptr && p->IsWhite != IsWhite) return true;
            }
        }
    }
    // Accepts the same steps and jumps as the branch above, so a king that failed there fails here
    // too.
    if (!IsWhite || IsKing) {
        if (deltaMove == 1) {
            if (deltaMoveY == -1 || deltaMoveY == 1) return true;
        } else if (deltaMove == 2) {
            if (deltaMoveY == -2 || deltaMoveY == 2) {
                Piece* p = Cell(board, (x1 + x2) / 2, (y1 + y2) / 2);
                if (p != nullptr && p->IsWhite != IsWhite) return true;
            }
        }
    }
    return false;
}

bool Piece1::isForceMoveN(const PieceGrid& board, int x, int y) const {
    auto can = [&](int sx, int sy) {
        // The landing square must lie on the board: x ≥ 2 going left, x ≤ 5 going right, and
        // likewise for y.
        if (sx < 0 ? x < 2 : x > 5) return false;
        if (sy < 0 ? y < 2 : y > 5) return false;
        Piece* p = Cell(board, x + sx, y + sy);
        // Cell also gives null off the board, so without the two bounds tests above a landing
        // square outside would pass as empty. From (2, 5) going up-left, the neighbour is (1, 6)
        // and the landing square (0, 7) is just inside.
        return p != nullptr && p->IsWhite != IsWhite && Cell(board, x + 2 * sx, y + 2 * sy) == nullptr;
    };
    if (IsWhite || IsKing) {
        if (can(-1, 1)) return true;   // up-left
        if (can(1, 1)) return true;    // up-right
        if (can(-1, -1)) return true;  // down-left
        if (can(1, -1)) return true;   // down-right
    }
    if (!IsWhite || IsKing) {
        if (can(-1, -1)) return true;
        if (can(1, -1)) return true;
        if (can(-1, 1)) return true;
        if (can(1, 1)) return true;
    }
    return false;
}

bool Piece1::isForceMove(const PieceGrid& board, int x, int y) const {
    if (IsWhite || IsKing) {
        // Column 2 is the lowest with a column behind the left neighbour: from (1, 3) an opponent
        // on (0, 4) does not count.
        if (x >= 2 && y <= 4) {
            Piece* p = Cell(board, x - 1, y + 1);
            if (p != nullptr && p->IsWhite != IsWhite) return true;
        }
        if (x <= 5 && y <= 4) {
            Piece* p = Cell(board, x + 1, y + 1);
            if (p != nullptr && p->IsWhite != IsWhite) return true;
        }
    }
    if (!IsWhite || IsKing) {
        // Downwards row 2 is the limit, so from (3, 1) an opponent on (2, 0) does not count.
        if (x >= 2 && y >= 2) {
            Piece* p = Cell(board, x - 1, y - 1);
            if (p != nullptr && p->IsWhite != IsWhite) return true;
        }
        if (x <= 5 && y >= 2) {
            Piece* p = Cell(board, x + 1, y - 1);
            if (p != nullptr && p->IsWhite != IsWhite) return true;
        }
    }
    return false;
}

}  // namespace c3d::minigames
