/*
 * Generates the moves of one side's men on bit sets, storing with each move the position it leads
 * to. GenerateMoves looks for capture chains first and turns to simple steps only when there are
 * none. SimpleStepPositions builds just the resulting positions from the same step masks. Queens
 * get no moves here; they block cells and can be captured.
 */
#include "ai/FastMoveGeneration.h"

#include <bit>

namespace c3d::ai {
namespace {

constexpr int kJumpSteps[4] = {5, -5, 4, -4};  // landing order +10, -10, +8, -8

// State shared by the whole recursion: building holds the path so far, and finished chains are
// copied from it into out.
struct ChainBuilder {
    Side side;
    std::vector<FastMove>& out;
    FastMove building;
};

std::uint64_t& MenOf(Bitboard& b, Side side) {
    return side == Side::White ? b.whiteMen : b.blackMen;
}
std::uint64_t EnemiesOf(const Bitboard& b, Side side) {
    return side == Side::White ? (b.blackMen | b.blackQueens) : (b.whiteMen | b.whiteQueens);
}

// The target must be empty, as the step masks ensure; the man stays a man whatever row it reaches.
void AddStep(std::vector<FastMove>& out, const Bitboard& b, Side side, int from, int to) {
    FastMove& move = out.emplace_back();
    move.after = b;
    std::uint64_t& men = MenOf(move.after, side);
    men = (men & ~CellBit(from)) | CellBit(to);
    move.cells[0] = static_cast<std::int8_t>(from);
    move.cells[1] = static_cast<std::int8_t>(to);
    move.count = 2;
}

// Goes depth first through every jump from the cell at, where jumps counts those already made. A
// chain is stored only when no further jump exists, so shorter prefixes are never listed. Captured
// pieces leave the position at once, so none is jumped twice and the recursion must end.
void ExtendChain(ChainBuilder& chain, const Bitboard& position, int at, int jumps) {
    const std::uint64_t enemies = EnemiesOf(position, chain.side);
    const std::uint64_t empty = position.EmptyCells();
    for (int step : kJumpSteps) {
        const int landing = at + 2 * step;
        const int jumped = at + step;
        // The enemy test also rejects jumps that wrap round the edge: from cell 4, a step of 4
        // lands on 12, a real cell, but passes over 8, which is padding and never holds an enemy.
        if (!HasCell(empty, landing) || !HasCell(enemies, jumped)) continue;
        // Each branch works on its own copy, so the next direction starts again from the unchanged
        // position.
        Bitboard next = position;
        std::uint64_t& men = MenOf(next, chain.side);
        men = (men & ~CellBit(at)) | CellBit(landing);
        const std::uint64_t keep = ~CellBit(jumped);
        next.whiteMen &= chain.side == Side::White ? ~std::uint64_t{0} : keep;
        next.whiteQueens &= keep;
        next.blackMen &= chain.side == Side::Black ? ~std::uint64_t{0} : keep;
        next.blackQueens &= keep;
        // Entry 0 is the origin, so the first landing goes to entry 1. Sibling branches overwrite
        // these entries, and count marks how many are valid.
        chain.building.cells[static_cast<std::size_t>(jumps + 1)] = static_cast<std::int8_t>(landing);
        if (Jumpers(CellBit(landing), EnemiesOf(next, chain.side), next.EmptyCells()) != 0) {
            ExtendChain(chain, next, landing, jumps + 1);
        } else {
            chain.building.after = next;
            chain.building.count = static_cast<std::uint8_t>(jumps + 2);
            chain.out.push_back(chain.building);
        }
    }
}

}  // namespace

std::uint64_t MenWithJump(const Bitboard& position, Side side) {
    const std::uint64_t men = side == Side::White ? position.whiteMen : position.blackMen;
    return Jumpers(men, EnemiesOf(position, side), position.EmptyCells());
}

// A cell past the board or a padding cell is never empty, so a shift of the empty set tests the
// target of every man at once.
StepMasks SimpleStepMasks(const Bitboard& position, Side side) {
    const std::uint64_t empty = position.EmptyCells();
    StepMasks steps;
    if (side == Side::White) {
        // Bit i of empty << 4 is set when cell i - 4 is empty, so the mask marks origins, not
        // targets.
        steps.minus4 = position.whiteMen & (empty << 4);
        steps.minus5 = position.whiteMen & (empty << 5);
    } else {
        const std::uint64_t men = position.blackMen;
        steps.plus4 = men & (empty >> 4);
        steps.plus5 = men & (empty >> 5);
        // On each diagonal a black man gets the -4 or -5 step only where the opposite +4 or +5
        // step is closed, which leaves at most two steps per man.
        steps.minus4 = men & (empty << 4) & ~steps.plus4;
        steps.minus5 = men & (empty << 5) & ~steps.plus5;
    }
    return steps;
}

// The masks must come from the same position and side, and out needs room for one position per set
// mask bit. Children are grouped by direction, an order different from that of GenerateMoves.
std::size_t SimpleStepPositions(const Bitboard& position, Side side, const StepMasks& steps,
                                Bitboard* out) {
    std::size_t count = 0;
    const auto add = [&](std::uint64_t movers, int shift) {
        for (; movers != 0; movers &= movers - 1) {
            // Isolates the lowest set bit.
            const std::uint64_t from = movers & (~movers + 1);
            // Shifting by a negative count is undefined, so a shift of -4 becomes a right shift by
            // 4: a man on 22 goes to 18.
            const std::uint64_t to = shift > 0 ? from << shift : from >> -shift;
            Bitboard& child = out[count++];
            child = position;
            // The exclusive or clears the origin and sets the target in one go, which holds only
            // because the origin is occupied and the target empty.
            MenOf(child, side) ^= from | to;
        }
    };
    add(steps.minus4, -4);
    add(steps.minus5, -5);
    add(steps.plus4, 4);
    add(steps.plus5, 5);
    return count;
}

std::vector<int> FastMove::MoveArray() const {
    if (!capture) return {cells[0], cells[1]};
    // The -1 filling ends the chain for ConvertToVector2List.
    std::vector<int> moves(15, -1);
    for (std::size_t i = 0; i < count; ++i) moves[i] = cells[i];
    return moves;
}

void GenerateMoves(const Bitboard& position, Side side, std::vector<FastMove>& out) {
    out.clear();

    // 1. Capture chains, origins in rising cell order (a man without a jump has no chain).
    const std::uint64_t jumpers = MenWithJump(position, side);
    ChainBuilder chain{side, out, {}};
    chain.building.capture = true;
    for (std::uint64_t rest = jumpers; rest != 0; rest &= rest - 1) {
        const int from = std::countr_zero(rest);
        chain.building.cells[0] = static_cast<std::int8_t>(from);
        ExtendChain(chain, position, from, 0);
    }
    // Any capture rules out all simple moves.
    if (!out.empty()) return;

    // 2. Simple moves, highest man first; per man the step generated last comes first.
    const StepMasks steps = SimpleStepMasks(position, side);
    // The union visits a man once even when both of his steps are open.
    for (std::uint64_t rest = steps.minus4 | steps.minus5 | steps.plus4 | steps.plus5; rest != 0;) {
        const int from = 63 - std::countl_zero(rest);
        const std::uint64_t bit = CellBit(from);
        rest &= ~bit;
        if (side == Side::White) {
            if (steps.minus4 & bit) AddStep(out, position, side, from, from - 4);
            if (steps.minus5 & bit) AddStep(out, position, side, from, from - 5);
        } else {
            if (steps.plus4 & bit) AddStep(out, position, side, from, from + 4);
            else if (steps.minus4 & bit) AddStep(out, position, side, from, from - 4);
            if (steps.plus5 & bit) AddStep(out, position, side, from, from + 5);
            else if (steps.minus5 & bit) AddStep(out, position, side, from, from - 5);
        }
    }
}

}  // namespace c3d::ai
