// The move rules, checked on both generators: the literal one and the bit-set one must list
// the same moves, in the same order, with the same resulting positions.
#include "ai/MoveGeneration.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

#include "ai/FastMoveGeneration.h"
#include "ai/PositionText.h"
#include "ai/RandomPlayPositions.h"
#include "Cells.h"

namespace c3d::ai {
namespace {

using namespace test;

// The two vectors run in parallel: positions[i] is the board after moves[i].
struct Listed {
    std::vector<std::string> moves;
    std::vector<Cells> positions;
};

Listed LiteralMoves(const Cells& cells, Side side) {
    Listed listed;
    // A side without a move gets no list here; Listed then stays empty, which compares equal to
    // the empty vector of the bit-set generator.
    if (auto list = MoveGeneration::ListOfMoves(cells, SideText(side))) {
        for (const State& s : *list) {
            listed.moves.push_back(FormatMoveText(s.i_moves));
            listed.positions.push_back(s.i_pawns1D);
        }
    }
    return listed;
}

// Brings the bit-set generator's result into the same form as LiteralMoves: move arrays as text
// and boards back as cells, so that the two can be compared with plain equality.
Listed FastMoves(const Cells& cells, Side side) {
    Listed listed;
    std::vector<FastMove> moves;
    GenerateMoves(Bitboard::FromCells(cells), side, moves);
    for (const FastMove& m : moves) {
        listed.moves.push_back(FormatMoveText(m.MoveArray()));
        listed.positions.push_back(m.after.ToCells());
    }
    return listed;
}

Cells Start() { return *ParsePositionText(kStartPositionText).cells; }

// One hand-checked position. The expected texts join the cells a man visits with "-", and their
// order counts.
struct MovesCase {
    const char* why;
    Cells position;
    Side side;
    std::vector<std::string> expected;
};

TEST(MoveGeneration, ListsMovesInTheSearchOrder) {
    // White's forward steps are -4 and -5, Black's +4 and +5, and a jump is twice a step, so the
    // jumped cell is the mean of its ends: 9-1-11 takes 5 and then 6. In the case of several
    // origins the man on 28 falls in both 13-23-33 and 32-24-16, because each chain starts from
    // the unchanged position. The chain that returns to 18 is possible only because the moving
    // man's origin counts as empty.
    const MovesCase kCases[] = {
        {"start, White: highest man first, its -4 step before its -5", Start(), Side::White,
         {"25-21", "25-20", "24-20", "24-19", "23-19", "23-18", "22-18"}},
        {"start, Black: 12 has no +5 (padding) and its -5 fallback is taken", Start(), Side::Black,
         {"12-16", "11-15", "11-16", "10-14", "10-15", "9-13", "9-14"}},
        {"black man steps back on a side whose forward step is taken",
         CellsWith({{9, B}, {14, BQ}}), Side::Black, {"9-13", "9-4"}},
        {"white man never steps back", CellsWith({{23, W}, {18, W}, {19, W}}), Side::White,
         {"19-15", "19-14", "18-14", "18-13"}},
        {"only a capture is offered when one exists", CellsWith({{31, W}, {27, B}, {19, B}, {34, W}}),
         Side::White, {"31-23-15"}},
        {"a man jumps a queen; queens never move", CellsWith({{23, W}, {19, BQ}, {30, WQ}}),
         Side::White, {"23-15"}},
        {"a man on the far row in mid-chain goes on as a man", CellsWith({{9, W}, {5, B}, {6, B}}),
         Side::White, {"9-1-11"}},
        {"chains by rising origin, each depth first in the order +10, -10, +8, -8",
         CellsWith({{13, B}, {32, B}, {18, W}, {9, W}, {28, W}, {22, W}, {20, W}}), Side::Black,
         {"13-23-33", "13-5", "32-24-16"}},
        {"a chain may pass over its own origin",
         CellsWith({{18, B}, {23, W}, {24, W}, {15, W}, {14, W}}), Side::Black,
         {"18-28-20-10-18", "18-10-20-28-18"}},
        {"a side with only queens has no move", CellsWith({{30, WQ}, {4, B}}), Side::White, {}},
        {"a blocked man has no move", CellsWith({{3, B}, {7, W}, {11, BQ}}), Side::Black, {}},
    };
    for (const MovesCase& c : kCases) {
        const Listed literal = LiteralMoves(c.position, c.side);
        // Only the literal generator is held against the written list. The bit-set one is then
        // compared with the literal one, resulting positions included.
        EXPECT_EQ(literal.moves, c.expected) << c.why;
        const Listed fast = FastMoves(c.position, c.side);
        EXPECT_EQ(fast.moves, literal.moves) << c.why;
        EXPECT_EQ(fast.positions, literal.positions) << c.why;
    }
}

// The search builds its children without the list (chain ends, step masks); they must be the
// listed positions, in any order.
std::vector<Bitboard> Sorted(std::vector<Bitboard> boards) {
    // Comparing all four sets leaves ties only between identical boards, so two lists with the
    // same boards sort to equal vectors. Duplicates are kept, so a board listed twice must also be
    // found twice.
    std::sort(boards.begin(), boards.end(), [](const Bitboard& a, const Bitboard& b) {
        return std::tie(a.whiteMen, a.whiteQueens, a.blackMen, a.blackQueens) <
               std::tie(b.whiteMen, b.whiteQueens, b.blackMen, b.blackQueens);
    });
    return boards;
}

// Follows the rule that capturing is compulsory: simple steps are built only when no chain end was
// reported.
std::vector<Bitboard> SearchChildren(const Bitboard& b, Side side) {
    std::vector<Bitboard> children;
    ForEachChainEnd(b, side, [&](std::uint64_t origin, std::uint64_t landing, std::uint64_t taken) {
        children.push_back(AfterChain(b, side, origin, landing, taken));
        return false;
    });
    if (!children.empty()) return children;
    // SimpleStepPositions writes through a bare pointer, so the room must exist beforehand: two
    // steps for each of the 35 cells, 70 boards. The second resize cuts the vector to the returned
    // count.
    children.resize(2 * kCellCount);
    children.resize(SimpleStepPositions(b, side, SimpleStepMasks(b, side), children.data()));
    return children;
}

TEST(MoveGeneration, SearchShortcutsGiveTheListedPositions) {
    std::size_t chains = 0;
    for (const PlayedPosition& p : RandomPlayPositions(3000, 99)) {
        const Bitboard b = Bitboard::FromCells(p.cells);
        for (const Side side : {Side::White, Side::Black}) {
            std::vector<FastMove> moves;
            GenerateMoves(b, side, moves);
            std::vector<Bitboard> listed;
            for (const FastMove& m : moves) listed.push_back(m.after);
            // Captures and simple steps never share a list, so the first move tells which kind it
            // is; the emptiness test has to come before front().
            chains += !moves.empty() && moves.front().capture;
            ASSERT_EQ(Sorted(SearchChildren(b, side)), Sorted(listed)) << FormatPositionText(p.cells);
        }
    }
    // Without this floor the test could pass on a sample that hardly reaches the chain branch. The
    // 3000 positions are tried for both sides, 6000 lists in all.
    EXPECT_GT(chains, 300u) << "the sample should hold many captures";
}

TEST(MoveGeneration, ChainMoveHoldsFifteenCellsAndThePositionAfterIt) {
    const Cells position = CellsWith({{31, W}, {27, B}, {19, B}});
    const auto list = MoveGeneration::ListOfBeatingsForAllPawns(position, "White");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    // Unused places after the last landing hold -1, so a double jump fills three of the fifteen.
    std::vector<int> expected(15, -1);
    expected[0] = 31, expected[1] = 23, expected[2] = 15;
    EXPECT_EQ(list->front().i_moves, expected);
    EXPECT_EQ(list->front().i_pawns1D, CellsWith({{15, W}}));
    EXPECT_EQ(position, CellsWith({{31, W}, {27, B}, {19, B}})) << "input left unchanged";
    // A lone queen cannot move, and this is reported as no list, not as an empty one; callers must
    // test the result before reading it.
    EXPECT_FALSE(MoveGeneration::ListOfAllMoves(CellsWith({{30, WQ}}), "White"));
}

}  // namespace
}  // namespace c3d::ai
