#pragma once
// The ends a move can bring in the games on one device (the game against the computer, the
// game for two, the levels), on top of the board's "every piece captured". The controllers call
// these after they have settled whose turn it is; the trials never do.
//
//   - every move is counted for the draw rule (Board::quietMoves, QuietMoves.h);
//   - the side now to move loses when it has no legal move (board/MoveRules.h), declared through
//     the board's victory operations;
//   - otherwise fifteen moves by each side without a capture end the game as a draw.
// A decided result comes before the draw: a move that leaves the other side without a move
// wins, even when it was the thirtieth quiet move. A game already over stays as it is.
#include <string_view>

namespace c3d {

class Board;

// Returns true when the game is over (now or before).
bool SettleEndAfterMove(Board& board, bool moveCaptured, std::string_view sideToMove);
// At the first frame of a game: the side to move loses at once when it cannot move.
bool SettleEndAtStart(Board& board, std::string_view sideToMove);

}  // namespace c3d
