#pragma once
// The computer's move rules on bit sets: the same moves as MoveGeneration, in the same list
// order (simple moves: highest man first, and for each man its later-generated step first;
// chains: depth first by rising origin, jumps in the order +10, -10, +8, -8), without
// allocating once the output buffer has grown.
#include <array>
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

// The men of the side that can jump (so the side must capture exactly when this is not 0).
[[nodiscard]] std::uint64_t MenWithJump(const Bitboard& position, Side side);

// Clears `out` and fills it with the side's moves: every complete chain when the side has a
// capture, else every simple move; empty when the side cannot move.
void GenerateMoves(const Bitboard& position, Side side, std::vector<FastMove>& out);

}  // namespace c3d::ai
