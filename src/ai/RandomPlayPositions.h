#pragma once
// Positions reached by random play from the start, as the trials reach them: a man that ends a
// move on its crowning row is renamed a queen; now and then a man is made a queen anyway, so
// that queens turn up early. Deterministic for a seed.
#include <cstdint>
#include <vector>

#include "ai/CompactPosition.h"

namespace c3d::ai::test {

[[nodiscard]] std::vector<Cells> RandomPlayPositions(std::size_t count, std::uint32_t seed);

}  // namespace c3d::ai::test
