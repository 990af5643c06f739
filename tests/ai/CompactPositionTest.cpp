/*
 * Pins down the compact position: 35 cells in one line, filled from board row 7 down to row 0 with
 * four playing squares to a row, and -1 as padding in cells 8, 17 and 26. Grids of names or of
 * pointers go in through ConvertToInt1D, UpdateTable and CopyAndUpdateTable apply a move given by
 * its two cells, and ConvertToVector2List turns a move back into board squares. FindPawnBetween
 * works on the grid itself. The tests share no state, and grids are indexed column first
 * throughout.
 */
#include "ai/CompactPosition.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "ai/AI.h"
#include "Cells.h"

namespace c3d::ai {
namespace {

using test::CellsWith;
using NameGrid = std::array<std::array<std::string, 8>, 8>;  // [column][row], "" = empty

NameGrid StartGrid() {
    NameGrid grid;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Playing squares have an even column + row; the others keep the empty string, which
            // stands for an empty square.
            if ((column + row) % 2 != 0) continue;
            if (row <= 2) grid[column][row] = "WhitePawn";
            if (row >= 5) grid[column][row] = "BlackPawn";
        }
    }
    return grid;
}

TEST(ConvertToInt1D, StartPositionFillsCellsByRowFromSevenDown) {
    const Cells cells = ConvertToInt1D(StartGrid());
    ASSERT_EQ(cells.size(), 35u);
    for (int i = 0; i < 35; ++i) {
        int expected = 0;
        // Padding must be tested first: 8 also satisfies i <= 12, and 26 satisfies i >= 22.
        if (i == 8 || i == 17 || i == 26) expected = -1;
        else if (i <= 12) expected = 3;
        else if (i >= 22) expected = 1;
        EXPECT_EQ(cells[i], expected) << "cell " << i;
    }
}

// Stands in for a board object: the pointer grids are read through name() and removed(), so both
// must keep these signatures.
struct FakePiece {
    std::string objectName;
    bool wasRemoved = false;
    [[nodiscard]] const std::string& name() const { return objectName; }
    [[nodiscard]] bool removed() const { return wasRemoved; }
};

TEST(ConvertToInt1D, ReadsObjectNamesThroughPointersAndIgnoresUnknownNames) {
    const FakePiece whiteQueen{"WhiteQueen"}, blackQueen{"BlackQueen"}, stranger{"Quad"},
        blackMan{"BlackPawn"};
    std::array<std::array<const FakePiece*, 8>, 8> grid{};
    grid[1][7] = &whiteQueen;  // cell 0
    grid[6][0] = &blackQueen;  // cell 34
    grid[0][4] = &stranger;    // cell 13
    grid[7][5] = &blackMan;    // cell 12
    EXPECT_EQ(ConvertToInt1D(grid), CellsWith({{0, 2}, {34, 4}, {12, 3}}));
}

// A captured piece taken off the board may still sit in a grid cell (a long move's capture keeps
// its reference): it must read as an empty square, not as a piece, for both conversions.
TEST(ConvertToInt1D, RemovedObjectsCountAsEmptySquares) {
    // Both carry the same name, so only the removed flag can make the results differ.
    const FakePiece gone{"BlackPawn", true}, present{"BlackPawn"};
    std::array<std::array<const FakePiece*, 8>, 8> grid{};
    grid[7][5] = &gone;      // cell 12
    grid[1][5] = &present;   // cell 9
    EXPECT_EQ(ConvertToInt1D(grid), CellsWith({{9, 3}}));
    grid[2][2] = &gone;
    EXPECT_EQ(FindPawnBetween(grid, glm::vec2(0, 0), glm::vec2(3, 3)), glm::vec2(-1, -1));
}

TEST(CompactPosition, CellsAndSquaresCorrespond) {
    struct Case { int cell; float column; float row; };
    constexpr Case kCases[] = {{0, 1, 7}, {4, 0, 6}, {7, 6, 6}, {9, 1, 5}, {12, 7, 5},
                               {13, 0, 4}, {21, 7, 3}, {27, 1, 1}, {31, 0, 0}, {34, 6, 0}};
    // Odd rows use columns 1, 3, 5, 7 and even rows 0, 2, 4, 6. Cell 21 is the fourth of row 3,
    // which starts at 18, hence column 7.
    for (const Case& c : kCases) {
        EXPECT_EQ(ConvertToVector2(c.cell), glm::vec2(c.column, c.row)) << c.cell;
        EXPECT_EQ(CellOfSquare(int(c.column), int(c.row)), c.cell);
    }
    for (int cell : {8, 17, 26, -1, 35}) {
        EXPECT_EQ(ConvertToVector2(cell), glm::vec2(-1, -1)) << cell;
        EXPECT_FALSE(InTable(cell)) << cell;
    }
    for (int cell : {0, 9, 18, 27, 34}) EXPECT_TRUE(InTable(cell)) << cell;
    EXPECT_EQ(CellOfSquare(1, 0), -1);  // not a playing square
    // Column 8 with row 0 has an even sum, so the parity rule alone would let it through; the
    // range has to be checked too.
    EXPECT_EQ(CellOfSquare(8, 0), -1);
}

TEST(UpdateTable, MovesTheCodeAndEmptiesEveryCellBetween) {
    struct Case { const char* why; Cells before; int from; int on; Cells after; };
    // The distance alone does not give the direction: 34 to 14 is -20, a multiple of both 4 and 5.
    // The squares (6,0) and (2,4) settle it as steps of -5, through 29, 24 and 19.
    const Case kCases[] = {
        {"a step clears only the origin", CellsWith({{22, 1}, {27, 1}}), 22, 18,
         CellsWith({{18, 1}, {27, 1}})},
        {"a jump removes the jumped piece", CellsWith({{31, 1}, {27, 3}}), 31, 23,
         CellsWith({{23, 1}})},
        {"a long diagonal clears all cells between", CellsWith({{34, 2}, {29, 3}, {24, 3}, {19, 4}}),
         34, 14, CellsWith({{14, 2}})},
        {"a queen keeps its code; nothing is promoted", CellsWith({{4, 3}}), 4, 0, CellsWith({{0, 3}})},
    };
    for (const Case& c : kCases) {
        // UpdateTable edits in place, so it gets a copy; c.before must stay intact for the copying
        // variant below.
        Cells table = c.before;
        UpdateTable(table, c.from, c.on);
        EXPECT_EQ(table, c.after) << c.why;
        EXPECT_EQ(CopyAndUpdateTable(c.before, c.from, c.on), c.after) << c.why;
    }
}

// Pairs are (from, to), so each landing square in mid-chain appears twice: 31-23-15 gives
// (0,0)-(2,2) and (2,2)-(4,4). The first -1 ends the chain, and a move without a landing cell
// gives no list at all.
TEST(ConvertToVector2List, GivesOnePairPerStepOrJump) {
    std::vector<int> chain(15, -1);
    chain[0] = 31, chain[1] = 23, chain[2] = 15;
    EXPECT_EQ(ConvertToVector2List(chain),
              (std::vector<glm::vec2>{{0, 0}, {2, 2}, {2, 2}, {4, 4}}));
    EXPECT_EQ(ConvertToVector2List(std::vector<int>{12, 16}),
              (std::vector<glm::vec2>{{7, 5}, {6, 4}}));
    EXPECT_FALSE(ConvertToVector2List(std::vector<int>{12, -1}).has_value());
}

TEST(FindPawnBetween, ReportsTheFirstPieceFromTheOrigin) {
    NameGrid grid;
    EXPECT_EQ(FindPawnBetween(grid, {0, 0}, {5, 5}), glm::vec2(-1, -1)) << "nothing between";
    grid[2][2] = "BlackPawn";
    grid[3][3] = "WhitePawn";
    grid[5][5] = "BlackPawn";
    EXPECT_EQ(FindPawnBetween(grid, {0, 0}, {5, 5}), glm::vec2(2, 2)) << "nearer one first";
    EXPECT_EQ(FindPawnBetween(grid, {5, 5}, {0, 0}), glm::vec2(3, 3)) << "walks toward the target";
    EXPECT_EQ(FindPawnBetween(grid, {4, 4}, {5, 5}), glm::vec2(-1, -1)) << "target never tested";
    EXPECT_EQ(FindPawnBetween(grid, {1.4f, 1.4f}, {3.4f, 3.4f}), glm::vec2(2, 2)) << "rounds";
    // Not a true diagonal: the walk still goes one column and one row at a time, through (1,1) to
    // the piece on (2,2).
    EXPECT_EQ(FindPawnBetween(grid, {0, 0}, {3, 7}), glm::vec2(2, 2));
    EXPECT_EQ(FindPawnBetween(grid, {6, 6}, {6, 0}), glm::vec2(-1, -1))
        << "off-diagonal squares stop at the edge instead of reading outside";

    std::array<std::array<const std::string*, 8>, 8> pointers{};
    const std::string piece = "WhiteQueen";
    pointers[4][2] = &piece;
    // From (6,0) columns fall while rows rise, so the walk meets (5,1) and then (4,2).
    EXPECT_EQ(AI::FindPawnBetween(pointers, {6, 0}, {2, 4}), glm::vec2(4, 2));
}

}  // namespace
}  // namespace c3d::ai
