#include "ai/FastEvaluation.h"

#include <array>
#include <bit>

#include "ai/Evaluation.h"

namespace c3d::ai {
namespace {

struct ManTerms {
    std::array<float, kCellCount> edge{};
    std::array<float, kCellCount> whiteAdvance{};
    std::array<float, kCellCount> blackAdvance{};
};

// The same float products State's terms compute for a man.
const ManTerms& Terms() {
    static const ManTerms terms = [] {
        ManTerms t;
        for (int i = 0; i < kCellCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            t.edge[k] = Evaluation::kEdgeWeights[k] * Evaluation::kEdgeFactor;
            t.whiteAdvance[k] =
                Evaluation::AdvanceStep(Constants::WhitePawnNumber, i) * Evaluation::kAdvanceFactor;
            t.blackAdvance[k] =
                Evaluation::AdvanceStep(Constants::BlackPawnNumber, i) * Evaluation::kAdvanceFactor;
        }
        return t;
    }();
    return terms;
}

// The literal sum also adds a fourth term that is always +0; x + 0 is x for every x >= +0, and
// the sums start at +0 and only grow, so it is left out here.
float SumOfMen(std::uint64_t men, const std::array<float, kCellCount>& edge,
               const std::array<float, kCellCount>& advance) {
    float sum = 0.0f;
    for (; men != 0; men &= men - 1) {
        const auto cell = static_cast<std::size_t>(std::countr_zero(men));
        sum = sum + 1.0f;
        sum = sum + edge[cell];
        sum = sum + advance[cell];
    }
    return sum;
}

float SideSum(std::uint64_t men, bool white) {
    const ManTerms& t = Terms();
    return SumOfMen(men, t.edge, white ? t.whiteAdvance : t.blackAdvance);
}

}  // namespace

float StaticValue(const Bitboard& position, bool whiteView) {
    const float white = SideSum(position.whiteMen, true);
    const float black = SideSum(position.blackMen, false);
    return whiteView ? white - black : black - white;
}

ManSumCache::ManSumCache() : white_(kSlots), black_(kSlots) {}

float ManSumCache::Sum(std::vector<Slot>& slots, std::uint64_t men, bool white) {
    Slot& slot = slots[static_cast<std::size_t>((men * 0x9E3779B97F4A7C15ull) >> 51) & (kSlots - 1)];
    if (slot.men != men) {
        slot.men = men;
        slot.sum = SideSum(men, white);
    }
    return slot.sum;
}

float ManSumCache::StaticValue(const Bitboard& position, bool whiteView) {
    const float white = Sum(white_, position.whiteMen, true);
    const float black = Sum(black_, position.blackMen, false);
    return whiteView ? white - black : black - white;
}

}  // namespace c3d::ai
