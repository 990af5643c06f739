#pragma once
// The compact position the computer searches: 35 integer cells, four playing squares per row
// from row 7 down to row 0 (columns rising), with padding cells 8, 17 and 26 inserted after rows
// 6, 4 and 2. A diagonal step is then a fixed index change: +4 (column-1, row-1),
// +5 (column+1, row-1), -4 (column+1, row+1), -5 (column-1, row+1); a step off the left or
// right edge lands on padding or outside 0..34.
//
// Squares are (column, row) as the board's grid is indexed: grid[column][row].
#include <cassert>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "ai/Constants.h"

namespace c3d::ai {

inline constexpr int kCellCount = 35;
inline constexpr int kGridSize = 8;

// One position: kCellCount cell codes (see Constants).
using Cells = std::vector<int>;

// True when iMove is a real playing cell: 0..34 and not a padding cell.
[[nodiscard]] constexpr bool InTable(int iMove) {
    return iMove >= 0 && iMove < kCellCount && iMove != 8 && iMove != 17 && iMove != 26;
}

// The cell of square (column, row), or -1 when the square is off the board or not a playing
// square (column and row of different parity).
[[nodiscard]] int CellOfSquare(int column, int row);

// The square of a cell as (column, row); padding and numbers outside 0..34 give (-1, -1).
[[nodiscard]] glm::vec2 ConvertToVector2(int iMove);

// A move array as the (from, to) pairs the board executes one after the other: [a, b] gives
// a->b; a chain [a, b, c, -1, ...] gives a->b, b->c. None when iMoves[1] is -1.
// Requires at least two entries, each either -1 or a real cell.
[[nodiscard]] std::optional<std::vector<glm::vec2>> ConvertToVector2List(
    std::span<const int> iMoves);

[[nodiscard]] Cells CopyTable(const Cells& iCopyFrom);

// Moves the code on iMoveFrom to iMoveOn (no promotion) and, for a move longer than one step,
// empties every cell strictly between the two. The two cells must lie on one diagonal.
void UpdateTable(Cells& table, int iMoveFrom, int iMoveOn);

[[nodiscard]] Cells CopyAndUpdateTable(const Cells& iCopyFrom, int iMoveFrom, int iMoveOn);

// The cell code of a piece's object name: "WhitePawn" 1, "WhiteQueen" 2, "BlackPawn" 3,
// "BlackQueen" 4; any other name counts as an empty square (0).
[[nodiscard]] int CellCodeForName(std::string_view name);

namespace detail {

// A grid element is either pointer-like to an object with name() (null = empty square; an object
// that reports removed() was taken off the board and counts as empty too) or a piece name itself
// (empty text = empty square); tests use grids of names.
template <class Element>
[[nodiscard]] bool IsRemovedObject(const Element& element) {
    if constexpr (requires { element->removed(); }) {
        return element && element->removed();
    } else {
        return false;
    }
}

template <class Element>
[[nodiscard]] int CellCodeOf(const Element& element) {
    if constexpr (requires { element->name(); }) {
        return element && !IsRemovedObject(element) ? CellCodeForName(element->name()) : Constants::Empty;
    } else {
        return CellCodeForName(std::string_view(element));
    }
}

template <class Element>
[[nodiscard]] bool IsOccupied(const Element& element) {
    if constexpr (requires { element.empty(); }) {
        return !element.empty();
    } else {
        return static_cast<bool>(element) && !IsRemovedObject(element);
    }
}

}  // namespace detail

// An 8 x 8 grid indexed [column][row].
template <class Grid>
concept BoardGrid = requires(const Grid& grid) {
    grid[0][0];
    grid.size();
};

// The compact position of the board's grid. Pieces with an unknown name count as empty.
template <BoardGrid Grid>
[[nodiscard]] Cells ConvertToInt1D(const Grid& gPawns) {
    Cells cells(kCellCount, Constants::Empty);
    int counter = 0;
    for (int row = kGridSize - 1; row >= 0; --row) {
        for (int column = 0; column < kGridSize; ++column) {
            if ((column + row) % 2 != 0) continue;
            const auto& piece = gPawns[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            cells[static_cast<std::size_t>(counter)] = detail::CellCodeOf(piece);
            if (counter == 7 || counter == 16 || counter == 25) {
                cells[static_cast<std::size_t>(counter + 1)] = Constants::Padding;
                counter += 2;
            } else {
                counter += 1;
            }
        }
    }
    return cells;
}

// The first occupied square strictly between two squares of one diagonal, walking from
// v2MoveFrom toward v2MoveOn (v2MoveOn itself is never tested); (-1, -1) when there is none.
// Coordinates are rounded to the nearest whole number, ties to even. A walk that would leave the
// grid (the squares were not on one diagonal) stops there and reports (-1, -1) rather than
// reading outside the grid or running forever.
template <class Grid>
[[nodiscard]] glm::vec2 FindPawnBetween(const Grid& table, glm::vec2 v2MoveFrom, glm::vec2 v2MoveOn) {
    const float sx = v2MoveOn.x < v2MoveFrom.x ? -1.0f : 1.0f;
    const float sy = v2MoveOn.y < v2MoveFrom.y ? -1.0f : 1.0f;
    glm::vec2 current{std::nearbyint(v2MoveFrom.x + sx), std::nearbyint(v2MoveFrom.y + sy)};
    const glm::vec2 target{std::nearbyint(v2MoveOn.x), std::nearbyint(v2MoveOn.y)};
    while (current != target) {
        const int column = static_cast<int>(current.x);
        const int row = static_cast<int>(current.y);
        if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) break;
        if (detail::IsOccupied(table[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)])) {
            return current;
        }
        current = {std::nearbyint(current.x + sx), std::nearbyint(current.y + sy)};
    }
    return {-1.0f, -1.0f};
}

}  // namespace c3d::ai
