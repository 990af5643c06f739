#pragma once
// The static evaluation on bit sets: bit for bit the value State::CountValue computes, by the
// same float additions in the same order (each side's men in rising cell order: 1, then the edge
// term, then the advancement term, rounding after each).
#include "ai/Bitboard.h"

namespace c3d::ai {

[[nodiscard]] float StaticValue(const Bitboard& position, bool whiteView);

}  // namespace c3d::ai
