#include "ai/FastMoveGeneration.h"

#include <bit>

namespace c3d::ai {
namespace {

constexpr int kJumpSteps[4] = {5, -5, 4, -4};  // landing order +10, -10, +8, -8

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


void AddStep(std::vector<FastMove>& out, const Bitboard& b, Side side, int from, int to) {
    FastMove& move = out.emplace_back();
    move.after = b;
    std::uint64_t& men = MenOf(move.after, side);
    men = (men & ~CellBit(from)) | CellBit(to);
    move.cells[0] = static_cast<std::int8_t>(from);
    move.cells[1] = static_cast<std::int8_t>(to);
    move.count = 2;
}

// The men that have a jump: an enemy on the next cell of a diagonal and an empty real cell
// behind it. Padding and cells past the board are never enemies nor empty.
std::uint64_t Jumpers(std::uint64_t men, std::uint64_t enemies, std::uint64_t empty) {
    return men & (((enemies >> 5) & (empty >> 10)) | ((enemies << 5) & (empty << 10)) |
                  ((enemies >> 4) & (empty >> 8)) | ((enemies << 4) & (empty << 8)));
}

void ExtendChain(ChainBuilder& chain, const Bitboard& position, int at, int jumps) {
    const std::uint64_t enemies = EnemiesOf(position, chain.side);
    const std::uint64_t empty = position.EmptyCells();
    for (int step : kJumpSteps) {
        const int landing = at + 2 * step;
        const int jumped = at + step;
        if (!HasCell(empty, landing) || !HasCell(enemies, jumped)) continue;
        Bitboard next = position;
        std::uint64_t& men = MenOf(next, chain.side);
        men = (men & ~CellBit(at)) | CellBit(landing);
        const std::uint64_t keep = ~CellBit(jumped);
        next.whiteMen &= chain.side == Side::White ? ~std::uint64_t{0} : keep;
        next.whiteQueens &= keep;
        next.blackMen &= chain.side == Side::Black ? ~std::uint64_t{0} : keep;
        next.blackQueens &= keep;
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

std::vector<int> FastMove::MoveArray() const {
    if (!capture) return {cells[0], cells[1]};
    std::vector<int> moves(15, -1);
    for (std::size_t i = 0; i < count; ++i) moves[i] = cells[i];
    return moves;
}

void GenerateMoves(const Bitboard& position, Side side, std::vector<FastMove>& out) {
    out.clear();
    const std::uint64_t men = side == Side::White ? position.whiteMen : position.blackMen;

    // 1. Capture chains, origins in rising cell order (a man without a jump has no chain).
    const std::uint64_t jumpers = MenWithJump(position, side);
    ChainBuilder chain{side, out, {}};
    chain.building.capture = true;
    for (std::uint64_t rest = jumpers; rest != 0; rest &= rest - 1) {
        const int from = std::countr_zero(rest);
        chain.building.cells[0] = static_cast<std::int8_t>(from);
        ExtendChain(chain, position, from, 0);
    }
    if (!out.empty()) return;

    // 2. Simple moves, highest man first; per man the step generated last comes first. The
    //    masks hold the men that can take each step (a cell past the board or padding is never
    //    empty); a black man steps back on a side only when that side's forward step is taken.
    const std::uint64_t empty = position.EmptyCells();
    std::uint64_t minus4 = men & (empty << 4);
    std::uint64_t minus5 = men & (empty << 5);
    std::uint64_t plus4 = 0;
    std::uint64_t plus5 = 0;
    if (side == Side::Black) {
        plus4 = men & (empty >> 4);
        plus5 = men & (empty >> 5);
        minus4 &= ~plus4;
        minus5 &= ~plus5;
    }
    for (std::uint64_t rest = minus4 | minus5 | plus4 | plus5; rest != 0;) {
        const int from = 63 - std::countl_zero(rest);
        const std::uint64_t bit = CellBit(from);
        rest &= ~bit;
        if (side == Side::White) {
            if (minus4 & bit) AddStep(out, position, side, from, from - 4);
            if (minus5 & bit) AddStep(out, position, side, from, from - 5);
        } else {
            if (plus4 & bit) AddStep(out, position, side, from, from + 4);
            else if (minus4 & bit) AddStep(out, position, side, from, from - 4);
            if (plus5 & bit) AddStep(out, position, side, from, from + 5);
            else if (minus5 & bit) AddStep(out, position, side, from, from - 5);
        }
    }
}

}  // namespace c3d::ai
