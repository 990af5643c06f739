#pragma once
// Plays one move written in notation ("22-18", "15x22x29") on a TurnState, deciding who makes
// it from the board:
//   - normally the side to move;
//   - in a turn kept after a capture, either side: a piece of the side that captured is the kept
//     turn going on (with the same man or another), a piece of the other side means the capturing
//     side declined to go on.
// Records of other programs end a capture where their rules end it (at the far row, or where
// their men may not capture backwards) and give the next move to the other side; this game's
// own records go on with a kept turn. Both replay.
//
// A capture may be written with its origin and last landing only ("26x10"); the landings
// between are found on the board when exactly one chain of jumps leads there.
#include <string>
#include <vector>

#include "comforts/MoveNotation.h"
#include "comforts/PlayRules.h"

namespace c3d::comforts {

enum class TurnKind {
    Normal,    // the side to move moves
    Kept,      // the side that captured goes on
    Declined,  // the side that could go on did not; the other side moves
};

struct PlayedMove {
    bool legal = false;
    std::string why;  // what is wrong when not legal
    ai::Side side = ai::Side::White;
    MoveText move;  // every landing spelled out; a jump written with '-' counts as a capture
    TurnKind turn = TurnKind::Normal;
};

// Plays `move` on `state`. An illegal move leaves the state as it was and says why.
PlayedMove PlayMove(TurnState& state, const MoveText& move, QueenMoves queens);

}  // namespace c3d::comforts
