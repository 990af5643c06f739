#pragma once
// Whether a side can move at all under the board's rules, the same rules the move markers
// show (Board::ShowPawnQuads): a man steps to an empty diagonal neighbour or jumps an enemy
// piece onto the empty square behind it, in all four directions; a queen has no moves on this
// board. A side whose pieces are all queens therefore cannot move.
#include <string_view>

#include "board/PawnGrid.h"

namespace c3d {

// Side is "White" or "Black". Reads only the grid (removed objects count as empty squares).
[[nodiscard]] bool HasLegalMove(const PawnGrid& grid, std::string_view side);

}  // namespace c3d
