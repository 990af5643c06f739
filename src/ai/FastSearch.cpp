#include "ai/FastSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "ai/FastEvaluation.h"

namespace c3d::ai {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Nodes whose children are all static are cheaper to search again than to look up.
constexpr int kTableFromRemaining = 2;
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
    if (movesByLevel_.size() < static_cast<std::size_t>(std::max(depth, 1) + 1)) {
        movesByLevel_.resize(static_cast<std::size_t>(std::max(depth, 1) + 1));
        orderByLevel_.resize(movesByLevel_.size());
        scoresByLevel_.resize(movesByLevel_.size());
    }
    std::vector<float> values;
    values.reserve(children.size());
    for (const FastMove& child : children) {
        // A full window keeps every root child's value exact.
        values.push_back(depth < 1 ? 0.0f : Value(child.after, Other(side), 1, -kInfinity, kInfinity));
    }
    return values;
}

// Fail-soft alpha-beta: a result <= alpha is an upper bound, >= beta a lower bound, and
// anything strictly between is the node's exact value.
float FastSearch::Value(const Bitboard& position, Side toMove, int level, float alpha, float beta) {
    ++nodes_;
    if (level == depth_) return sums_.StaticValue(position, viewerWhite_);

    if (level + 1 == depth_) return ValueOverStaticChildren(position, toMove, level, alpha, beta);

    // 1. The children; a node that cannot move is worth 0.
    std::vector<FastMove>& moves = movesByLevel_[static_cast<std::size_t>(level)];
    GenerateMoves(position, toMove, moves);
    if (moves.empty()) return 0.0f;
    const std::size_t count = moves.size();
    const bool maximize = (level + 1) % 2 == 1;

    // 2. What an earlier visit of the same node (same remaining depth and level parity) knew.
    const TableKey key =
        TranspositionTable::MakeKey(position, toMove, depth_ - level, level & 1, viewerWhite_);
    std::size_t first = 0;
    const bool useTable = depth_ - level >= kTableFromRemaining;
    if (const TableEntry* entry = useTable ? table_.Probe(key) : nullptr) {
        if (entry->bound == Bound::Exact) return entry->value;
        if (entry->bound == Bound::Lower) alpha = std::max(alpha, entry->value);
        if (entry->bound == Bound::Upper) beta = std::min(beta, entry->value);
        if (alpha >= beta) return entry->value;
        if (entry->bestIndex < count) first = entry->bestIndex;
    }

    // 3. The order of trying: the remembered best child first, then (high enough in the tree)
    //    the children by their static value, the most promising for this level's choice first.
    std::vector<std::uint16_t>& order = orderByLevel_[static_cast<std::size_t>(level)];
    order.resize(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint16_t>(i);
    if (depth_ - level >= kOrderFromRemaining && count > 1) {
        std::vector<float>& scores = scoresByLevel_[static_cast<std::size_t>(level)];
        scores.resize(count);
        for (std::size_t i = 0; i < count; ++i) scores[i] = sums_.StaticValue(moves[i].after, viewerWhite_);
        std::stable_sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) {
            return maximize ? scores[a] > scores[b] : scores[a] < scores[b];
        });
    }
    if (first != 0) {
        const auto at = std::find(order.begin(), order.end(), static_cast<std::uint16_t>(first));
        std::rotate(order.begin(), at, at + 1);
    }

    // 4. Children chosen by maximum on odd levels, by minimum on even ones.
    const float alphaSearched = alpha;
    const float betaSearched = beta;
    float best = maximize ? -kInfinity : kInfinity;
    std::size_t bestIndex = order[0];
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order[k];
        const Bitboard child = moves[i].after;  // the buffer is refilled below this level only
        const float v = Value(child, Other(toMove), level + 1, alpha, beta);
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
    if (useTable) table_.Store(key, best, bound, static_cast<std::uint8_t>(bestIndex));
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

    // 1. A side that can jump must: value the chains' positions.
    if (MenWithJump(position, toMove) != 0) {
        std::vector<FastMove>& moves = movesByLevel_[static_cast<std::size_t>(level)];
        GenerateMoves(position, toMove, moves);
        for (const FastMove& move : moves) {
            if (take(sums_.StaticValue(move.after, viewerWhite_))) break;
        }
        return best;
    }

    // 2. Simple moves: the masks of the men that can take each step (as GenerateMoves).
    const bool white = toMove == Side::White;
    const std::uint64_t men = white ? position.whiteMen : position.blackMen;
    const std::uint64_t empty = position.EmptyCells();
    std::uint64_t minus4 = men & (empty << 4);
    std::uint64_t minus5 = men & (empty << 5);
    std::uint64_t plus4 = 0;
    std::uint64_t plus5 = 0;
    if (!white) {
        plus4 = men & (empty >> 4);
        plus5 = men & (empty >> 5);
        minus4 &= ~plus4;
        minus5 &= ~plus5;
    }
    if ((minus4 | minus5 | plus4 | plus5) == 0) return 0.0f;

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
    addSteps(minus4, -4);
    addSteps(minus5, -5);
    addSteps(plus4, 4);
    addSteps(plus5, 5);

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
