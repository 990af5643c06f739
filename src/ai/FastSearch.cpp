#include "ai/FastSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "ai/FastEvaluation.h"

namespace c3d::ai {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Sorting children by their static value pays where their subtrees are large.
constexpr int kOrderFromRemaining = 3;
}

FastSearch::FastSearch(std::size_t tableEntries) : table_(tableEntries) {}

std::vector<float> FastSearch::RootChildValues(std::span<const FastMove> children, Side side,
                                               int depth, bool viewerWhite) {
    table_.NewSearch();
    nodes_ = 0;
    depth_ = depth;
    viewerWhite_ = viewerWhite;
    const auto levels = static_cast<std::size_t>(std::max(depth, 1) + 1);
    if (levels_.size() < levels) levels_.resize(levels);
    std::vector<float> values;
    values.reserve(children.size());
    for (const FastMove& child : children) {
        // A full window keeps every root child's value exact.
        values.push_back(depth < 1 ? 0.0f : Value(child.after, Other(side), 1, -kInfinity, kInfinity));
    }
    return values;
}

std::size_t FastSearch::ChildPositions(const Bitboard& position, Side toMove, Level& at) {
    if (MenWithJump(position, toMove) != 0) {
        std::size_t count = 0;
        ForEachChainEnd(position, toMove, [&](std::uint64_t origin, std::uint64_t landing,
                                              std::uint64_t taken) {
            if (count == at.children.size()) at.children.resize(2 * count + 8);
            at.children[count++] = AfterChain(position, toMove, origin, landing, taken);
            return false;
        });
        return count;
    }
    const std::size_t room = 2 * static_cast<std::size_t>(std::popcount(
                                     toMove == Side::White ? position.whiteMen : position.blackMen));
    if (at.children.size() < room) at.children.resize(room);
    return SimpleStepPositions(position, toMove, SimpleStepMasks(position, toMove), at.children.data());
}

// Fail-soft alpha-beta: a result <= alpha is an upper bound, >= beta a lower bound, and
// anything strictly between is the node's exact value.
float FastSearch::Value(const Bitboard& position, Side toMove, int level, float alpha, float beta) {
    ++nodes_;
    if (level == depth_) return sums_.StaticValue(position, viewerWhite_);
    if (level + 1 == depth_) return ValueOverStaticChildren(position, toMove, level, alpha, beta);
    const bool maximize = (level + 1) % 2 == 1;

    // 1. What an earlier visit of the same node (same remaining depth and level parity) knew;
    //    looked up first, as an exact value needs no children.
    const TableKey key =
        TranspositionTable::MakeKey(position, toMove, depth_ - level, level & 1, viewerWhite_);
    std::size_t first = 0;
    if (const TableEntry* entry = table_.Probe(key)) {
        if (entry->bound == Bound::Exact) return entry->value;
        if (entry->bound == Bound::Lower) alpha = std::max(alpha, entry->value);
        if (entry->bound == Bound::Upper) beta = std::min(beta, entry->value);
        if (alpha >= beta) return entry->value;
        first = entry->bestIndex;
    }

    // 2. The children; a node that cannot move is worth 0. The buffer of a level is refilled
    //    only by the nodes of that level, so it stays valid while the children are searched.
    Level& at = levels_[static_cast<std::size_t>(level)];
    const std::size_t count = ChildPositions(position, toMove, at);
    if (count == 0) return 0.0f;
    if (first >= count) first = 0;

    // 3. The order of trying: the remembered best child first, then (high enough in the tree)
    //    the children by their static value, the most promising for this level's choice first
    //    (a stable insertion sort: there are few children).
    if (at.order.size() < count) {
        at.order.resize(count);
        at.scores.resize(count);
    }
    std::uint16_t* order = at.order.data();
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint16_t>(i);
    if (depth_ - level >= kOrderFromRemaining && count > 1) {
        float* scores = at.scores.data();
        for (std::size_t i = 0; i < count; ++i) {
            const float s = sums_.StaticValue(at.children[i], viewerWhite_);
            scores[i] = maximize ? -s : s;  // ascending order puts the most promising first
        }
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint16_t moving = order[i];
            std::size_t k = i;
            for (; k > 0 && scores[order[k - 1]] > scores[moving]; --k) order[k] = order[k - 1];
            order[k] = moving;
        }
    }
    if (first != 0) {
        std::size_t k = 0;
        while (order[k] != first) ++k;
        for (; k > 0; --k) order[k] = order[k - 1];
        order[0] = static_cast<std::uint16_t>(first);
    }

    // 4. Children chosen by maximum on odd levels, by minimum on even ones.
    const float alphaSearched = alpha;
    const float betaSearched = beta;
    float best = maximize ? -kInfinity : kInfinity;
    std::size_t bestIndex = order[0];
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order[k];
        const float v = Value(at.children[i], Other(toMove), level + 1, alpha, beta);
        if (maximize ? v > best : v < best) {
            best = v;
            bestIndex = i;
        }
        if (maximize) alpha = std::max(alpha, best);
        else beta = std::min(beta, best);
        if (alpha >= beta) break;
    }

    // 5. Remember it with what the window allows us to say about it.
    const Bound bound = best <= alphaSearched  ? Bound::Upper
                        : best >= betaSearched ? Bound::Lower
                                               : Bound::Exact;
    table_.Store(key, best, bound, static_cast<std::uint8_t>(bestIndex));
    return best;
}

// The children lie on the deepest level: the node's value is the maximum (or minimum) of their
// static values, which does not depend on the order in which they are valued. A simple move
// changes only the mover's men, so each child costs one (cached) sum of the mover's men, and no
// child position is built.
float FastSearch::ValueOverStaticChildren(const Bitboard& position, Side toMove, int level,
                                          float alpha, float beta) {
    const bool maximize = (level + 1) % 2 == 1;
    float best = maximize ? -kInfinity : kInfinity;
    // True when the search may stop: this node's value cannot come inside the window.
    const auto take = [&](float v) {
        ++nodes_;
        best = maximize ? std::max(best, v) : std::min(best, v);
        return maximize ? best >= beta : best <= alpha;
    };

    // 1. A side that can jump must: value the chains' positions (the mover's men and the
    //    enemy's men change; queens count nothing).
    const bool white = toMove == Side::White;
    const std::uint64_t men = white ? position.whiteMen : position.blackMen;
    if (MenWithJump(position, toMove) != 0) {
        const std::uint64_t enemyMen = white ? position.blackMen : position.whiteMen;
        ForEachChainEnd(position, toMove, [&](std::uint64_t origin, std::uint64_t landing,
                                              std::uint64_t taken) {
            const std::uint64_t moved = (men & ~origin) | landing;
            const std::uint64_t left = enemyMen & ~taken;
            return take(white ? ManSumCache::Difference(sums_.WhiteSum(moved), sums_.BlackSum(left), viewerWhite_)
                              : ManSumCache::Difference(sums_.WhiteSum(left), sums_.BlackSum(moved), viewerWhite_));
        });
        return best;
    }

    // 2. Simple moves.
    const StepMasks masks = SimpleStepMasks(position, toMove);
    if (!masks.Any()) return 0.0f;

    // 3. The steps, each with the exact change of the mover's sum. The other side's sum is
    //    fixed and the difference is monotone in the mover's sum, so the node's value is the
    //    difference at the mover's best sum: the greatest when maximizing a value seen by the
    //    mover (or minimizing one seen by the other side), else the least. `key` is the change
    //    signed so that greater is better; `top` is the step of the greatest key.
    const bool greatestSum = maximize == (white == viewerWhite_);
    const double sign = greatestSum ? 1.0 : -1.0;
    const std::array<double, kCellCount>& worth = white ? ManWorths().white : ManWorths().black;
    struct Step {
        std::uint64_t movedMen;
        double key;
    };
    std::array<Step, 2 * kCellCount> steps;  // at most two steps per man
    std::size_t count = 0;
    std::size_t top = 0;
    const auto addSteps = [&](std::uint64_t movers, int shift) {
        for (; movers != 0; movers &= movers - 1) {
            const int from = std::countr_zero(movers);
            const auto to = static_cast<std::size_t>(from + shift);
            const double key = sign * (worth[to] - worth[static_cast<std::size_t>(from)]);
            if (count == 0 || key > steps[top].key) top = count;
            steps[count++] = {men ^ CellBit(from) ^ (std::uint64_t{1} << to), key};
        }
    };
    addSteps(masks.minus4, -4);
    addSteps(masks.minus5, -5);
    addSteps(masks.plus4, 4);
    addSteps(masks.plus5, 5);

    // 4. The top step first. The float sums lie within kSumErrorBound of the exact ones, so a
    //    step whose key is more than twice the bound below the top's sums strictly worse than
    //    the top: only the steps near the top's key can change the node's value.
    const float other = white ? sums_.BlackSum(position.blackMen) : sums_.WhiteSum(position.whiteMen);
    const auto value = [&](const Step& step) {
        const float sum = white ? sums_.WhiteSum(step.movedMen) : sums_.BlackSum(step.movedMen);
        return white ? ManSumCache::Difference(sum, other, viewerWhite_)
                     : ManSumCache::Difference(other, sum, viewerWhite_);
    };
    if (take(value(steps[top]))) return best;
    const double nearTop = steps[top].key - 2.0 * kSumErrorBound;
    for (std::size_t k = 0; k < count; ++k) {
        if (k != top && steps[k].key >= nearTop && take(value(steps[k]))) break;
    }
    return best;
}

}  // namespace c3d::ai
