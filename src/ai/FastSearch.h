#pragma once
// The search the game uses. For every root child it computes exactly the value the literal
// minimax gives it (same float bits): each root child is searched with a full window, and below
// it alpha-beta, a transposition table, the order of trying (remembered best child, last
// refutation on the level, static gain) and, over the deepest level, valuing only the steps of
// the best gain class (ai/StepGainClasses.h) decide which nodes are visited, never a node's
// value. Below the root no move list is built: children come from step masks and chain ends.
//
// The value of a node on level L (the root is level 0) of a search of depth D:
//   L == D: its static value from the viewing side;
//   L < D and the side to move has no move: 0;
//   otherwise the maximum of its children's values when L + 1 is odd, the minimum when even.
//
// One instance serves one search at a time; it owns its table (allocated once, reused by every
// search it runs).
#include <cstdint>
#include <span>
#include <vector>

#include "ai/FastEvaluation.h"
#include "ai/FastMoveGeneration.h"
#include "ai/TranspositionTable.h"

namespace c3d::ai {

class FastSearch {
public:
    explicit FastSearch(std::size_t maxTableEntries = TranspositionTable::kDefaultMaxEntries);

    // The values of `children` (the moves of `side` in `root`, as GenerateMoves lists them)
    // for a search of `depth` plies from the root. A depth below 1 values every child 0.
    [[nodiscard]] std::vector<float> RootChildValues(std::span<const FastMove> children, Side side,
                                                     int depth, bool viewerWhite);

    // Nodes visited by the last RootChildValues.
    [[nodiscard]] std::uint64_t Nodes() const { return nodes_; }
    [[nodiscard]] std::size_t TableBytes() const { return table_.MemoryBytes(); }

private:
    // Reused buffers of one level of the tree.
    struct Level {
        std::vector<Bitboard> children;
        std::vector<std::uint16_t> order;
        std::vector<float> scores;
        std::uint64_t killer = 0;  // change of the mover's men of the last refutation here
    };

    float Value(const Bitboard& position, Side toMove, int level, float alpha, float beta);
    // Writes the positions after the side's moves (its chains when `capture`, the side having a
    // jump, else its steps) to at.children; returns their number.
    std::size_t ChildPositions(const Bitboard& position, Side toMove, bool capture, Level& at);
    float ValueOverStaticChildren(const Bitboard& position, Side toMove, int level, float alpha,
                                  float beta);

    TranspositionTable table_;
    ManSumCache sums_;
    std::vector<Level> levels_;
    int depth_ = 0;
    bool viewerWhite_ = false;
    std::uint64_t nodes_ = 0;
};

}  // namespace c3d::ai
