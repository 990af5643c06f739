/*
 * Plays random games from the start position and collects the positions met until count is
 * reached. Each ply picks a generated move, crowns men, sometimes promotes one more and passes the
 * turn. One generator drives all these choices, so adding, removing or reordering a draw changes
 * the sequence a seed gives.
 */
#include "ai/RandomPlayPositions.h"

#include <bit>
#include <random>

#include "ai/FastMoveGeneration.h"
#include "ai/PositionText.h"

namespace c3d::ai {
namespace {

constexpr std::uint64_t kRow7 = 0xFull;                    // cells 0-3
constexpr std::uint64_t kRow0 = std::uint64_t{0xF} << 31;  // cells 31-34

void CrownMen(Bitboard& b) {
    b.whiteQueens |= b.whiteMen & kRow7;
    b.whiteMen &= ~kRow7;
    b.blackQueens |= b.blackMen & kRow0;
    b.blackMen &= ~kRow0;
}

void CrownOneAtRandom(Bitboard& b, std::mt19937& rng) {
    std::uint64_t& men = rng() % 2 == 0 ? b.whiteMen : b.blackMen;
    std::uint64_t& queens = &men == &b.whiteMen ? b.whiteQueens : b.blackQueens;
    const int count = std::popcount(men);
    if (count == 0) return;
    int skip = static_cast<int>(rng() % static_cast<unsigned>(count));
    std::uint64_t rest = men;
    while (skip-- > 0) rest &= rest - 1;
    const std::uint64_t bit = rest & (~rest + 1);
    men &= ~bit;
    queens |= bit;
}

}  // namespace

std::vector<PlayedPosition> RandomPlayPositions(std::size_t count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const Bitboard start = Bitboard::FromCells(*ParsePositionText(kStartPositionText).cells);
    std::vector<PlayedPosition> positions;
    std::vector<FastMove> moves;
    Bitboard board = start;
    Side side = Side::White;
    int ply = 0;
    while (positions.size() < count) {
        GenerateMoves(board, side, moves);
        if (moves.empty() || ply > 90) {
            board = start;
            side = Side::White;
            ply = 0;
            continue;
        }
        board = moves[rng() % moves.size()].after;
        CrownMen(board);
        if (rng() % 16 == 0) CrownOneAtRandom(board, rng);
        side = Other(side);
        ++ply;
        // ply is already counted up here, so the positions after the first three moves of a game
        // are left out.
        if (ply >= 4) positions.push_back({board.ToCells(), side});
    }
    return positions;
}

}  // namespace c3d::ai
