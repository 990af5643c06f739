#pragma once
// Piece1: the twin of Piece, with the same fields and the same three tests, written branch by
// branch as the board's rules were first set down (a white-or-king branch, then a
// black-or-king branch, each direction in its own order). The game uses Piece only; Piece1
// stays as the literal form Piece is tested against, and gives the same result for every input.
#include "engine/Component.h"
#include "minigames/Piece.h"

namespace c3d::minigames {

class Piece1 final : public engine::Cloneable<Piece1> {
public:
    bool IsWhite = false;
    bool IsKing = false;

    [[nodiscard]] bool validMove(const PieceGrid& board, int x1, int y1, int x2, int y2) const;
    [[nodiscard]] bool isForceMoveN(const PieceGrid& board, int x, int y) const;
    [[nodiscard]] bool isForceMove(const PieceGrid& board, int x, int y) const;
};

}  // namespace c3d::minigames
