/*
 * Plays seeded random games and picks positions from them. Each drop goes into three boards: the
 * shown one with the player's number, the mirror with Orange for both players, and one that tells
 * the players apart by colour. A filter then keeps mirror boards on which no single Orange drop
 * makes four.
 */
#include "minigames/RandomGames.h"

#include <random>

#include "minigames/GameController.h"

namespace c3d::minigames {

std::vector<PlayedBoard> RandomGameBoards(std::size_t games, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<PlayedBoard> out;
    for (std::size_t g = 0; g < games; ++g) {
        PlayedBoard played;
        int player = 1;
        while (Outcome(played.shown) == 0) {
            int open[kColumns];
            int n = 0;
            for (int c = 0; c < kColumns; ++c)
                if (LowestEmptyRow(played.shown, c) >= 0) open[n++] = c;
            // n must not be 0 here, so the loop relies on Outcome leaving 0 once the board is
            // full. A plain remainder picks the same columns for a seed with every standard
            // library, which uniform_int_distribution does not promise.
            const int column = open[random() % static_cast<std::uint64_t>(n)];
            const int row = LowestEmptyRow(played.shown, column);
            played.shown[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = player;
            GameController::dropDisk(played.mirror, column, Mycell::Orange);
            GameController::dropDisk(played.players, column, player == 1 ? Mycell::Orange : Mycell::Yellow);
            ++played.disks;
            out.push_back(played);
            player = 3 - player;
        }
    }
    return out;
}

bool OrangeWinsAtOnce(const MirrorBoard& board) {
    MirrorBoard b = board;
    for (int c = 0; c < kColumns; ++c) {
        if (b.at(0, c) != Mycell::Barren) continue;
        const int row = GameController::dropDisk(b, c, Mycell::Orange);
        const bool wins = GameController::ScoreBoard(b) == kOrangeWins;
        // The disk comes out before the result is used, so each column is tried on the same
        // position.
        b.set(row, c, Mycell::Barren);
        if (wins) return true;
    }
    return false;
}

std::vector<MirrorBoard> SearchableMirrorBoards(std::size_t count, std::uint64_t seed) {
    std::vector<MirrorBoard> out;
    // The cap ends the loop when too few positions pass the filter; the list is then shorter than
    // count.
    for (std::uint64_t game = 0; out.size() < count && game < 100000; ++game)
        for (const PlayedBoard& played : RandomGameBoards(1, seed + game)) {
            if (out.size() >= count) break;
            if (!OrangeWinsAtOnce(played.mirror)) out.push_back(played.mirror);
        }
    return out;
}

}  // namespace c3d::minigames
