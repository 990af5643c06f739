/*
 * Settles the end of a game by precedence: an end already declared, then a side without a move,
 * then the draw.
 */
#include "modes/EndRules.h"

#include "board/Board.h"
#include "board/MoveRules.h"

namespace c3d {

bool SettleEndAtStart(Board& board, std::string_view sideToMove) {
    if (board.GameOver()) return true;
    if (!HasLegalMove(board.g_pawns, sideToMove)) board.NoMoveLeft(sideToMove);
    return board.GameOver();
}

bool SettleEndAfterMove(Board& board, bool moveCaptured, std::string_view sideToMove) {
    // Recorded before any test, so DrawReached below counts the move just played.
    board.quietMoves.Record(moveCaptured);
    if (board.GameOver()) return true;
    if (SettleEndAtStart(board, sideToMove)) return true;
    if (board.quietMoves.DrawReached()) board.DeclareDraw();
    return board.GameOver();
}

}  // namespace c3d
