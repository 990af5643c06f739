#pragma once
// Why a game ended, and how the end panel says it.
//
// The board's own rule ends a game when one side has captured every piece the other started
// with. The games on one device add three more ends (the trials keep only their own rules):
// a side resigns, a side to move has no legal move (it loses), and fifteen moves by each side
// without a capture (a draw; see QuietMoves.h).
#include <string>
#include <string_view>

namespace c3d {

enum class EndReason {
    AllCaptured,  // the winner captured every piece the loser started with
    Resigned,     // the loser gave the game up
    NoMove,       // the loser was to move and had no legal move
    QuietMoves,   // a draw: 15 moves by each side without a capture
};

// The end panel's line for an end; `loser` is the side that lost ("White" or "Black"; unused
// for a draw).
[[nodiscard]] inline std::string EndReasonWords(EndReason reason, std::string_view loser) {
    const std::string side(loser);
    switch (reason) {
        case EndReason::AllCaptured: return "All of " + side + "'s pieces captured";
        case EndReason::Resigned: return side + " resigned";
        case EndReason::NoMove: return side + " has no move left";
        case EndReason::QuietMoves: return "15 moves each without a capture";
    }
    return {};
}

}  // namespace c3d
