#pragma once
// The computer's move rules on bit sets: the same moves as MoveGeneration, in the same list
// order (simple moves: highest man first, and for each man its later-generated step first;
// chains: depth first by rising origin, jumps in the order +10, -10, +8, -8), without
// allocating once the output buffer has grown.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/Side.h"

namespace c3d::ai {

// At most 12 jumps (a side has at most 12 pieces to lose), so 13 cells.
inline constexpr int kMaxMoveCells = 13;

struct FastMove {
    Bitboard after;
    std::array<std::int8_t, kMaxMoveCells> cells{};  // from, then each landing
    std::uint8_t count = 0;                          // cells used; 2 for a simple move
    bool capture = false;

    // The move array of the literal search: [from, to] for a simple move, fifteen cells
    // [from, landing 1, ..., -1, ...] for a chain.
    [[nodiscard]] std::vector<int> MoveArray() const;
};

// The men of the side that can take each simple step (a step by -4 from the men in minus4, and so
// on), under the rules of the list: a white man steps by -4 and -5; a black man by +4 and +5,
// and back by -4 (-5) only when its +4 (+5) step is taken.
struct StepMasks {
    std::uint64_t minus4 = 0;
    std::uint64_t minus5 = 0;
    std::uint64_t plus4 = 0;
    std::uint64_t plus5 = 0;
    [[nodiscard]] bool Any() const { return (minus4 | minus5 | plus4 | plus5) != 0; }
};
[[nodiscard]] StepMasks SimpleStepMasks(const Bitboard& position, Side side);

// The positions after every simple move of the side, written to out (room for two per man), in
// mask order (not the list order); returns their number.
std::size_t SimpleStepPositions(const Bitboard& position, Side side, const StepMasks& steps,
                                Bitboard* out);

// The men that have a jump: an enemy on the next cell of a diagonal and an empty real cell
// behind it. Padding and cells past the board are never enemies nor empty.
[[nodiscard]] constexpr std::uint64_t Jumpers(std::uint64_t men, std::uint64_t enemies,
                                              std::uint64_t empty) {
    return men & (((enemies >> 5) & (empty >> 10)) | ((enemies << 5) & (empty << 10)) |
                  ((enemies >> 4) & (empty >> 8)) | ((enemies << 4) & (empty << 8)));
}

// The men of the side that can jump (so the side must capture exactly when this is not 0).
[[nodiscard]] std::uint64_t MenWithJump(const Bitboard& position, Side side);

// Calls end(origin, landing, taken) for every complete capture chain of the side: the bit of the
// man's cell, the bit of its last landing cell and the set of the cells it jumped (whose pieces
// are gone). These are the chains GenerateMoves lists, in another order and without building
// them; a position after a chain follows from the three sets. end returns true to stop early.
template <class End>
void ForEachChainEnd(const Bitboard& position, Side side, End&& end);

// The position after such a chain: the man moves from origin to landing (the same cell when the
// chain comes back to it) and the jumped pieces are gone.
[[nodiscard]] constexpr Bitboard AfterChain(const Bitboard& position, Side side,
                                            std::uint64_t origin, std::uint64_t landing,
                                            std::uint64_t taken) {
    Bitboard after = position;
    const bool white = side == Side::White;
    std::uint64_t& men = white ? after.whiteMen : after.blackMen;
    men = (men & ~origin) | landing;
    (white ? after.blackMen : after.whiteMen) &= ~taken;
    (white ? after.blackQueens : after.whiteQueens) &= ~taken;
    return after;
}

// Clears `out` and fills it with the side's moves: every complete chain when the side has a
// capture, else every simple move; empty when the side cannot move.
void GenerateMoves(const Bitboard& position, Side side, std::vector<FastMove>& out);

namespace detail {

// The chains of the man on `at` (which started on `origin`), given the enemies still on the
// board and the empty cells; returns true when end asked to stop.
template <class End>
bool ChainEndsFrom(std::uint64_t origin, int at, std::uint64_t enemies, std::uint64_t empty,
                   std::uint64_t taken, End& end) {
    for (const int step : {5, -5, 4, -4}) {
        const int landing = at + 2 * step;
        if (!HasCell(empty, landing) || !HasCell(enemies, at + step)) continue;
        const std::uint64_t jumped = CellBit(at + step);
        const std::uint64_t land = CellBit(landing);
        const std::uint64_t nextEnemies = enemies & ~jumped;
        const std::uint64_t nextEmpty = (empty | jumped | CellBit(at)) & ~land;
        const bool stop = Jumpers(land, nextEnemies, nextEmpty) != 0
                              ? ChainEndsFrom(origin, landing, nextEnemies, nextEmpty, taken | jumped, end)
                              : end(origin, land, taken | jumped);
        if (stop) return true;
    }
    return false;
}

}  // namespace detail

template <class End>
void ForEachChainEnd(const Bitboard& position, Side side, End&& end) {
    const bool white = side == Side::White;
    const std::uint64_t enemies =
        white ? (position.blackMen | position.blackQueens) : (position.whiteMen | position.whiteQueens);
    const std::uint64_t empty = position.EmptyCells();
    for (std::uint64_t rest = MenWithJump(position, side); rest != 0; rest &= rest - 1) {
        const int from = std::countr_zero(rest);
        if (detail::ChainEndsFrom(CellBit(from), from, enemies, empty, 0, end)) return;
    }
}

}  // namespace c3d::ai
