#pragma once
// Four-in-a-row games of random drops, for the advisor's differential tests and benchmarks.
// The same seed gives the same games on every machine (the generator is std::mt19937_64 and
// the column draw is done by hand, not by a library distribution).
#include <cstdint>
#include <vector>

#include "minigames/MirrorBoard.h"
#include "minigames/ShownBoard.h"

namespace c3d::minigames {

// The boards after one disk of a game.
struct PlayedBoard {
    int disks = 0;        // disks on the board
    ShownBoard shown{};   // as the players see it
    MirrorBoard mirror;   // the advisor's board: every disk Orange
    MirrorBoard players;  // player 1's disks Orange, player 2's Yellow (the computer's view)
};

// Plays `games` games of uniformly drawn non-full columns until a line or a full board and
// returns the boards after every disk, game after game.
[[nodiscard]] std::vector<PlayedBoard> RandomGameBoards(std::size_t games, std::uint64_t seed);

// The mirror boards of random games on which the advisor has something to search: no column
// wins at once for Orange (otherwise the search ends at its first column). At most `count`,
// from games of random drops, in the order they were played.
[[nodiscard]] std::vector<MirrorBoard> SearchableMirrorBoards(std::size_t count, std::uint64_t seed);

// True when an Orange disk in some playable column makes a line of four (or one is there).
[[nodiscard]] bool OrangeWinsAtOnce(const MirrorBoard& board);

}  // namespace c3d::minigames
