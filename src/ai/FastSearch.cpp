#include "ai/FastSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "ai/FastEvaluation.h"
#include "ai/StepGainClasses.h"

namespace c3d::ai {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The searched nodes grow about 4-fold per ply; a table of 2^(6 + depth) entries holds them
// at depth 6 and keeps a shallow search within few cache lines.
std::size_t TableEntriesFor(int depth) { return std::size_t{1} << std::clamp(6 + depth, 10, 30); }
// Sorting children by their static value pays where their subtrees are large.
constexpr int kOrderFromRemaining = 3;
}

FastSearch::FastSearch(std::size_t tableEntries) : table_(tableEntries) {}

std::vector<float> FastSearch::RootChildValues(std::span<const FastMove> children, Side side,
                                               int depth, bool viewerWhite) {
    table_.NewSearch(TableEntriesFor(depth));
    nodes_ = 0;
    depth_ = depth;
    viewerWhite_ = viewerWhite;
    const auto levels = static_cast<std::size_t>(std::max(depth, 1) + 1);
    if (levels_.size() < levels) levels_.resize(levels);
    for (Level& at : levels_) at.killer = 0;  // node counts depend on the position alone
    std::vector<float> values;
    values.reserve(children.size());
    for (const FastMove& child : children) {
        // A full window keeps every root child's value exact.
        values.push_back(depth < 1 ? 0.0f : Value(child.after, Other(side), 1, -kInfinity, kInfinity));
    }
    return values;
}

std::size_t FastSearch::ChildPositions(const Bitboard& position, Side toMove, bool capture,
                                       Level& at) {
    if (capture) {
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
    bool remembered = false;
    if (const TableEntry* entry = table_.Probe(key)) {
        if (entry->bound == Bound::Exact) return entry->value;
        if (entry->bound == Bound::Lower) alpha = std::max(alpha, entry->value);
        if (entry->bound == Bound::Upper) beta = std::min(beta, entry->value);
        if (alpha >= beta) return entry->value;
        first = entry->bestIndex;
        remembered = true;
    }

    // 2. The children; a node that cannot move is worth 0. The buffer of a level is refilled
    //    only by the nodes of that level, so it stays valid while the children are searched.
    Level& at = levels_[static_cast<std::size_t>(level)];
    const bool capture = MenWithJump(position, toMove) != 0;
    const std::size_t count = ChildPositions(position, toMove, capture, at);
    if (count == 0) return 0.0f;
    remembered = remembered && first < count;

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
        // A step's static value moves with the exact gain of the mover's sum, which needs no
        // cached sum (cold memory early in a search); a chain changes both sides' sums.
        float* scores = at.scores.data();
        const bool white = toMove == Side::White;
        const std::uint64_t moverMen = white ? position.whiteMen : position.blackMen;
        const std::array<double, kCellCount>& worth = white ? ManWorths().white : ManWorths().black;
        const bool higherIsBetter = maximize == (white == viewerWhite_);
        for (std::size_t i = 0; i < count; ++i) {
            float s;
            if (capture) {
                const float v = sums_.StaticValue(at.children[i], viewerWhite_);
                s = maximize ? v : -v;
            } else {
                const std::uint64_t after = white ? at.children[i].whiteMen : at.children[i].blackMen;
                const auto from = static_cast<std::size_t>(std::countr_zero(moverMen & ~after));
                const auto to = static_cast<std::size_t>(std::countr_zero(after & ~moverMen));
                const auto gain = static_cast<float>(worth[to] - worth[from]);
                s = higherIsBetter ? gain : -gain;
            }
            scores[i] = -s;  // ascending order puts the most promising first
        }
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint16_t moving = order[i];
            std::size_t k = i;
            for (; k > 0 && scores[order[k - 1]] > scores[moving]; --k) order[k] = order[k - 1];
            order[k] = moving;
        }
    }
    // The move that last refuted a sibling of this node (the same change of the mover's men)
    // goes before the static order, and the remembered best child before everything.
    const auto toFront = [&](std::size_t index) {
        std::size_t k = 0;
        while (order[k] != index) ++k;
        for (; k > 0; --k) order[k] = order[k - 1];
        order[0] = static_cast<std::uint16_t>(index);
    };
    const std::uint64_t men = toMove == Side::White ? position.whiteMen : position.blackMen;
    const auto changeOf = [&](std::size_t i) {
        return men ^ (toMove == Side::White ? at.children[i].whiteMen : at.children[i].blackMen);
    };
    if (at.killer != 0) {
        for (std::size_t i = 0; i < count; ++i) {
            if (changeOf(i) == at.killer) {
                toFront(i);
                break;
            }
        }
    }
    if (remembered) toFront(first);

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
        if (alpha >= beta) {
            at.killer = changeOf(i);
            break;
        }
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

    // 3. The other side's sum is fixed and the difference is monotone in the mover's sum, so
    //    the node's value is the difference at the mover's best sum: the greatest when
    //    maximizing a value seen by the mover (or minimizing one seen by the other side), else
    //    the least. Only the steps of the best gain class the men can take can give it.
    const bool greatestSum = maximize == (white == viewerWhite_);
    const std::vector<StepGainClass>& classes = StepGainClasses(toMove);
    StepMasks chosen;
    for (std::size_t k = 0; k < classes.size() && !chosen.Any(); ++k) {
        const StepGainClass& c = classes[greatestSum ? classes.size() - 1 - k : k];
        chosen = {masks.minus4 & c.minus4, masks.minus5 & c.minus5, masks.plus4 & c.plus4,
                  masks.plus5 & c.plus5};
    }

    // 4. Value the chosen steps: the mover's new sum against the other side's unchanged one.
    const float other = white ? sums_.BlackSum(position.blackMen) : sums_.WhiteSum(position.whiteMen);
    const auto takeSteps = [&](std::uint64_t movers, int shift) {
        for (; movers != 0; movers &= movers - 1) {
            const std::uint64_t from = movers & (~movers + 1);
            const std::uint64_t moved = men ^ from ^ (shift > 0 ? from << shift : from >> -shift);
            const float v = white ? ManSumCache::Difference(sums_.WhiteSum(moved), other, viewerWhite_)
                                  : ManSumCache::Difference(other, sums_.BlackSum(moved), viewerWhite_);
            if (take(v)) return true;
        }
        return false;
    };
    if (!takeSteps(chosen.minus4, -4) && !takeSteps(chosen.minus5, -5) &&
        !takeSteps(chosen.plus4, 4)) {
        takeSteps(chosen.plus5, 5);
    }
    return best;
}

}  // namespace c3d::ai
