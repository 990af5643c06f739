#pragma once
// Small builders of compact positions for the tests.
#include <initializer_list>
#include <utility>

#include "ai/CompactPosition.h"

namespace c3d::ai::test {

// An empty board (padding in 8, 17, 26) with the given (cell, code) pieces.
inline Cells CellsWith(std::initializer_list<std::pair<int, int>> pieces) {
    Cells cells(kCellCount, Constants::Empty);
    cells[8] = cells[17] = cells[26] = Constants::Padding;
    for (auto [cell, code] : pieces) cells[static_cast<std::size_t>(cell)] = code;
    return cells;
}

inline constexpr int W = Constants::WhitePawnNumber;
inline constexpr int WQ = Constants::WhiteQueenNumber;
inline constexpr int B = Constants::BlackPawnNumber;
inline constexpr int BQ = Constants::BlackQueenNumber;

}  // namespace c3d::ai::test
