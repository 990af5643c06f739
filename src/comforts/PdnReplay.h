#pragma once
// Replays a game read from PDN (comforts/Pdn.h) on this game's board rules.
//
// The start is the [FEN] tag's position, or the standard start with Black to move, as PDN
// records of 8 x 8 checkers begin. Kings move as the records have them move (QueenMoves::LikeMen);
// who makes each move follows comforts/MoveReplay.h. A [GameType] other than 21 (8 x 8
// checkers) is refused.
#include <optional>
#include <vector>

#include "comforts/Fen.h"
#include "comforts/MoveReplay.h"
#include "comforts/Pdn.h"

namespace c3d::comforts {

struct ReplayedMove {
    PlayedMove played;
    TurnState after;
    SourcePosition at;
};

struct ReplayedGame {
    BoardSetup start;
    std::vector<ReplayedMove> moves;
};

struct PdnReplay {
    std::optional<ReplayedGame> game;
    std::optional<PdnError> error;  // a bad tag, or the first move that does not play
};

[[nodiscard]] PdnReplay ReplayPdnGame(const PdnGame& game);

// The setup a game starts from (its FEN tag, or the standard start with Black to move).
struct SetupOrError {
    std::optional<BoardSetup> setup;
    std::optional<PdnError> error;
};
[[nodiscard]] SetupOrError BoardSetupOf(const PdnGame& game);

}  // namespace c3d::comforts
