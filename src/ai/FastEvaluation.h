#pragma once
// The static evaluation on bit sets: bit for bit the value State::CountValue computes, by the
// same float additions in the same order (each side's men in rising cell order: 1, then the edge
// term, then the advancement term, rounding after each).
#include <cstdint>
#include <vector>

#include "ai/Bitboard.h"

namespace c3d::ai {

[[nodiscard]] float StaticValue(const Bitboard& position, bool whiteView);

// Remembers each side's sum by the set of its men: a side's sum depends on nothing else, and
// sibling positions mostly share one side's men. One per search (not shared between threads).
class ManSumCache {
public:
    ManSumCache();
    [[nodiscard]] float StaticValue(const Bitboard& position, bool whiteView);

private:
    struct Slot {
        std::uint64_t men = ~std::uint64_t{0};  // never a set of men
        float sum = 0.0f;
    };
    static constexpr std::size_t kSlots = std::size_t{1} << 13;
    [[nodiscard]] float Sum(std::vector<Slot>& slots, std::uint64_t men, bool white);

    std::vector<Slot> white_;
    std::vector<Slot> black_;
};

}  // namespace c3d::ai
