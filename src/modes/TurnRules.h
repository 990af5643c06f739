#pragma once
// Whose turn it is after a move, shared by the games on one device.
//
// A side keeps the turn only when the move just made captured a piece and the same piece can
// capture again from where it landed. The board's a_kill says "a move captured" but stays set
// through a kept turn until the turn passes, so on its own it would let a plain step by any man
// of that side keep the turn whenever the stepping man lands next to a piece it could jump.
// The controllers therefore count the captures around each move and ask KeepsTurn.
#include "board/Board.h"

namespace c3d {

// Pieces captured on this board so far, both sides together: compared before and after a
// move, it says whether that move captured.
[[nodiscard]] inline int CapturesSoFar(const Board& board) { return board.whiteScore + board.blackScore; }

// Read after the controller's check from the landing square (B_Kill set again when the moved
// piece can jump once more): true when the mover keeps the turn.
[[nodiscard]] inline bool KeepsTurn(const Board& board, bool moveCaptured) {
    return moveCaptured && board.B_Kill() && board.A_Kill();
}

}  // namespace c3d
