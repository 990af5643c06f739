#pragma once
// The board's grid and the square convention shared by the board's rules.
//
// A square is (column, row), each 0..7. A world position (x, y, z) lies on the square
// (round(x), round(z)), rounding half to even; y (height) is ignored. The grid is indexed
// [column][row] and holds plain references to piece objects owned by the scene: null is an
// empty square, and so is a cell whose object has been removed from the scene (a removed object
// stays readable until the next scene load, but it is no longer a piece on the board).
#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace c3d {

inline constexpr int kBoardSize = 8;

using PawnGrid = std::array<std::array<engine::GameObject*, kBoardSize>, kBoardSize>;

struct Square {
    int column = 0;
    int row = 0;
    friend bool operator==(const Square&, const Square&) = default;
};

[[nodiscard]] constexpr bool IsInside(int column, int row) {
    return column >= 0 && column < kBoardSize && row >= 0 && row < kBoardSize;
}

// The square of a world position, or none when it rounds outside the board: such a position
// has no square and must never become a grid index.
[[nodiscard]] inline std::optional<Square> SquareOf(const glm::vec3& world) {
    const int c = engine::RoundToInt(world.x);
    const int r = engine::RoundToInt(world.z);
    if (!IsInside(c, r)) return std::nullopt;
    return Square{c, r};
}

// The same for a square given as (column, row) in floats (the computer's move lists).
[[nodiscard]] inline std::optional<Square> SquareOf(const glm::vec2& columnRow) {
    const int c = engine::RoundToInt(columnRow.x);
    const int r = engine::RoundToInt(columnRow.y);
    if (!IsInside(c, r)) return std::nullopt;
    return Square{c, r};
}

[[nodiscard]] inline engine::GameObject*& Cell(PawnGrid& grid, Square s) {
    return grid[static_cast<std::size_t>(s.column)][static_cast<std::size_t>(s.row)];
}
[[nodiscard]] inline engine::GameObject* Cell(const PawnGrid& grid, Square s) {
    return grid[static_cast<std::size_t>(s.column)][static_cast<std::size_t>(s.row)];
}

// The piece on a square, or null when the square is empty or its object was removed.
[[nodiscard]] inline engine::GameObject* PieceAt(const PawnGrid& grid, Square s) {
    engine::GameObject* o = Cell(grid, s);
    return (o && !o->removed()) ? o : nullptr;
}

// A copy of the grid in which cells holding removed objects are empty (for code that only
// tests cells for null, such as the computer's conversion and its between-squares walk).
[[nodiscard]] inline PawnGrid LiveCopy(const PawnGrid& grid) {
    PawnGrid out{};
    for (int c = 0; c < kBoardSize; ++c)
        for (int r = 0; r < kBoardSize; ++r) Cell(out, {c, r}) = PieceAt(grid, {c, r});
    return out;
}

}  // namespace c3d
