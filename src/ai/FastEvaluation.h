#pragma once
// The static evaluation on bit sets: bit for bit the value State::CountValue computes, by the
// same float additions in the same order (each side's men in rising cell order: 1, then the edge
// term, then the advancement term, rounding after each).
#include <array>
#include <cstdint>
#include <vector>

#include "ai/Bitboard.h"

namespace c3d::ai {

[[nodiscard]] float StaticValue(const Bitboard& position, bool whiteView);

// The worth of a man on each cell without rounding: 1 + its edge term + its advancement term,
// the sum's own float terms added exactly (a double holds every such sum exactly). A side's
// float sum lies within kSumErrorBound of the exact sum of its men's worths: at most 32 men make
// 96 roundings, each within half an ulp of a partial sum below 64, i.e. 2^-19. Distinct sums of
// worths differ by far more (multiples of 0.0125), so the bound can rank moves exactly.
struct ExactManWorths {
    std::array<double, kCellCount> white{};
    std::array<double, kCellCount> black{};
};
[[nodiscard]] const ExactManWorths& ManWorths();
inline constexpr double kSumErrorBound = 96.0 / double(1 << 19);

// Remembers each side's sum by the set of its men: a side's sum depends on nothing else, and
// sibling positions mostly share one side's men. One per search (not shared between threads).
class ManSumCache {
public:
    ManSumCache();
    [[nodiscard]] float StaticValue(const Bitboard& position, bool whiteView) {
        return Difference(WhiteSum(position.whiteMen), BlackSum(position.blackMen), whiteView);
    }
    // One side's sum, for callers that change only one side's men.
    [[nodiscard]] float WhiteSum(std::uint64_t men) { return Sum(white_, men, true); }
    [[nodiscard]] float BlackSum(std::uint64_t men) { return Sum(black_, men, false); }
    // The sum itself, uncached.
    [[nodiscard]] static float SideSum(std::uint64_t men, bool white);
    [[nodiscard]] static float Difference(float white, float black, bool whiteView) {
        return whiteView ? white - black : black - white;
    }

private:
    // 8 bytes: the set of men on the 32 real squares (the padding bits removed) and its sum.
    // A fresh slot holds the empty set, whose sum is 0, so every slot is always valid.
    struct Slot {
        std::uint32_t men = 0;
        float sum = 0.0f;
    };
    static constexpr int kSlotBits = 13;
    [[nodiscard]] static constexpr std::uint32_t Squares(std::uint64_t men) {
        return static_cast<std::uint32_t>((men & 0xFFu) | ((men >> 1) & 0xFF00u) |
                                          ((men >> 2) & 0xFF0000u) | ((men >> 3) & 0xFF000000u));
    }
    // Inline: it runs once per static child, and a hit is a multiply, a load and a compare.
    [[nodiscard]] float Sum(std::vector<Slot>& slots, std::uint64_t men, bool white) {
        const std::uint32_t squares = Squares(men);
        Slot& slot = slots[(squares * 0x9E3779B1u) >> (32 - kSlotBits)];
        if (slot.men != squares) {
            slot.men = squares;
            slot.sum = SideSum(men, white);
        }
        return slot.sum;
    }

    std::vector<Slot> white_;
    std::vector<Slot> black_;
};

}  // namespace c3d::ai
