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

}  // namespace

float ManSumCache::SideSum(std::uint64_t men, bool white) {
    const ManTerms& t = Terms();
    return SumOfMen(men, t.edge, white ? t.whiteAdvance : t.blackAdvance);
}

const ExactManWorths& ManWorths() {
    static const ExactManWorths worths = [] {
        const ManTerms& t = Terms();
        ExactManWorths w;
        for (std::size_t k = 0; k < w.white.size(); ++k) {
            w.white[k] = 1.0 + double(t.edge[k]) + double(t.whiteAdvance[k]);
            w.black[k] = 1.0 + double(t.edge[k]) + double(t.blackAdvance[k]);
        }
        return w;
    }();
    return worths;
}

float StaticValue(const Bitboard& position, bool whiteView) {
    return ManSumCache::Difference(ManSumCache::SideSum(position.whiteMen, true),
                                   ManSumCache::SideSum(position.blackMen, false), whiteView);
}

ManSumCache::ManSumCache() : white_(std::size_t{1} << kSlotBits), black_(std::size_t{1} << kSlotBits) {}

}  // namespace c3d::ai
