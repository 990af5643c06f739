#pragma once
// Positions reached by random play from the start, as the trials reach them: a man that ends a
// move on its crowning row is renamed a queen; now and then a man is made a queen anyway, so
// that queens turn up early. Deterministic for a seed. Used by the differential test and the
// search benchmark.
#include <cstdint>
#include <vector>

#include "ai/CompactPosition.h"
#include "ai/Side.h"

namespace c3d::ai {

struct PlayedPosition {
    Cells cells;
    Side toMove;  // the side whose turn it is after the random moves
};

[[nodiscard]] std::vector<PlayedPosition> RandomPlayPositions(std::size_t count,
                                                              std::uint32_t seed);

}  // namespace c3d::ai
