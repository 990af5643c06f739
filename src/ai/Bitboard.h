#pragma once
// The compact position as four bit sets over the same 35-cell layout (bit i = cell i), so a
// diagonal step is still a shift by 4 or 5 and the padding bits are never set.
#include <cstdint>

#include "ai/CompactPosition.h"

namespace c3d::ai {

inline constexpr std::uint64_t kAllCells = (std::uint64_t{1} << kCellCount) - 1;
inline constexpr std::uint64_t kPlayableCells =
    kAllCells & ~((std::uint64_t{1} << 8) | (std::uint64_t{1} << 17) | (std::uint64_t{1} << 26));

struct Bitboard {
    std::uint64_t whiteMen = 0;
    std::uint64_t whiteQueens = 0;
    std::uint64_t blackMen = 0;
    std::uint64_t blackQueens = 0;

    // Codes other than the four piece codes count as empty.
    [[nodiscard]] static Bitboard FromCells(const Cells& cells);
    [[nodiscard]] Cells ToCells() const;

    [[nodiscard]] std::uint64_t Occupied() const {
        return whiteMen | whiteQueens | blackMen | blackQueens;
    }
    [[nodiscard]] std::uint64_t EmptyCells() const { return kPlayableCells & ~Occupied(); }

    bool operator==(const Bitboard&) const = default;
};

[[nodiscard]] constexpr bool HasCell(std::uint64_t set, int cell) {
    return cell >= 0 && cell < kCellCount && ((set >> cell) & 1u) != 0;
}
[[nodiscard]] constexpr std::uint64_t CellBit(int cell) { return std::uint64_t{1} << cell; }

}  // namespace c3d::ai
