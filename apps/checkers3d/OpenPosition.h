#pragma once
// --fen and --pdn: the game opens on a position of the player's choosing, to study it or to play
// it out. --fen FEN sets up that position with its side to move; --pdn FILE replays the file's
// first game on this board (as checkers-tools pdn does) and opens where the game ends, as a game
// resumed from its journal would: the record's moves are in the move list and Undo walks back
// through them to its start (Redo forward again), the White and Black tags are the names. The
// game for two opens, unless --scene names another checkers play scene (the game against the
// computer: with Black to move the computer moves first).
//
// Both are outside input: a malformed FEN names the character at fault, a malformed or illegal
// PDN game says FILE:LINE:COLUMN and what is wrong; the program then exits with code 2.
#include <optional>
#include <string>

#include "comforts/Strength.h"

namespace engine {
class SceneRegistry;
}

namespace c3d::app {

struct OpenPositionResult {
    std::optional<int> slot;  // the slot to open, registered on the position; none on an error
    std::string error;        // what is wrong
    std::string opened;       // what was opened, for a log line
};

// Exactly one of fen and pdnFile is given. sceneSlot: the slot --scene named, none for the
// default (the game for two); depth: the computer's (and the hint's) depth for a record's game.
[[nodiscard]] OpenPositionResult OpenPosition(engine::SceneRegistry& registry, const std::string& fen,
                                              const std::string& pdnFile, std::optional<int> sceneSlot,
                                              int depth = comforts::kDefaultDepth);

}  // namespace c3d::app
