#pragma once
// The main board's rules on a compact position, for the code that replays games without a
// scene: the move list, PDN import and export, the game journal. They are the rules the board's
// markers and the controllers apply (board/Board.h, modes/):
//   - a man steps one square diagonally, in any of the four directions, onto an empty square;
//   - a man jumps a diagonally adjacent enemy piece (man or queen) onto the empty square behind
//     it, in any direction; capture is never compulsory;
//   - the side keeps the turn only when the move just made was a jump and the same man can jump
//     again from where it landed; any other move passes the turn;
//   - nothing is ever crowned, and a queen gets no markers, so on the board it never moves.
// Records of published games move their kings; QueenMoves::LikeMen lets a queen step and jump
// as a man does (and keep the turn as a man would), which is how those records are read.
//
// Squares are numbered 1..32 (comforts/SquareNumbers.h).
#include <optional>
#include <string>

#include "ai/CompactPosition.h"
#include "ai/Side.h"

namespace c3d::comforts {

enum class QueenMoves { Never, LikeMen };

[[nodiscard]] std::optional<ai::Side> SideOfCode(int code);
[[nodiscard]] constexpr bool IsManCode(int code) {
    return code == ai::Constants::WhitePawnNumber || code == ai::Constants::BlackPawnNumber;
}
// The code on a square number (0 for an empty square; -1 for a number off 1..32).
[[nodiscard]] int CodeAt(const ai::Cells& cells, int number);

// The square a jump from `from` to `to` passes over, when the two lie two diagonal steps apart;
// otherwise none.
[[nodiscard]] std::optional<int> SquareBetween(int from, int to);
[[nodiscard]] bool AreNeighbours(int from, int to);

// Whether the piece on `number` may jump from there (a man, or any piece under LikeMen, with an
// enemy piece next to it and an empty square behind).
[[nodiscard]] bool CanJumpFrom(const ai::Cells& cells, int number, QueenMoves queens);
// Whether any piece of `side` may jump (the board's FindAllBeatings for that side).
[[nodiscard]] bool SideCanJump(const ai::Cells& cells, ai::Side side, QueenMoves queens);
// Whether `side` has any move at all.
[[nodiscard]] bool SideCanMove(const ai::Cells& cells, ai::Side side, QueenMoves queens);

// A position in a game: the pieces, the side to move, the scores (pieces each side has taken)
// and whether the side to move is in a turn kept after a capture.
struct TurnState {
    ai::Cells cells;
    ai::Side toMove = ai::Side::White;
    int whiteScore = 0;  // black pieces taken by White
    int blackScore = 0;  // white pieces taken by Black
    bool kept = false;   // toMove moves again: its last move was a jump that can go on
    int keptPiece = 0;   // the square of the man that jumped (when kept)
    friend bool operator==(const TurnState&, const TurnState&) = default;
};

struct StepOutcome {
    bool legal = false;
    std::string why;   // what is wrong when not legal
    bool captured = false;
    bool kept = false;  // the mover moves again
};

// Plays one step or jump of the side to move, from square `from` to square `to`. An illegal
// one changes nothing and says why.
StepOutcome PlayStep(TurnState& state, int from, int to, QueenMoves queens);

// The side to move passes on its kept turn (the next move is the other side's).
void DeclineKeptTurn(TurnState& state);

}  // namespace c3d::comforts
