#pragma once
// Squares 1..32 as checkers players number them, which is the order of the position text
// (ai/PositionText.h): square n is the text's n-th character. Square 1 is (1, 7), square 4 is
// (7, 7), square 5 is (0, 6), square 29 is (0, 0) and square 32 is (6, 0): Black's men start
// on 1..12 and White's on 21..32. Numbers run along each row by rising column, from row 7 down.
#include <optional>

namespace c3d::comforts {

inline constexpr int kSquareCount = 32;

struct ColumnRow {
    int column = 0;
    int row = 0;
    friend bool operator==(const ColumnRow&, const ColumnRow&) = default;
};

[[nodiscard]] constexpr bool IsSquareNumber(int n) { return n >= 1 && n <= kSquareCount; }

// The compact position's cell of a square number, or -1 for a number outside 1..32.
[[nodiscard]] constexpr int CellOfNumber(int n) {
    if (!IsSquareNumber(n)) return -1;
    const int playing = n - 1;
    return playing + playing / 8;  // padding cells 8, 17 and 26 sit after every eighth square
}

// The square number of a compact-position cell, or none for padding and numbers off 0..34.
[[nodiscard]] constexpr std::optional<int> NumberOfCell(int cell) {
    if (cell < 0 || cell > 34 || cell == 8 || cell == 17 || cell == 26) return std::nullopt;
    return cell - cell / 9 + 1;
}

// (column, row) of a square number; none outside 1..32.
[[nodiscard]] constexpr std::optional<ColumnRow> SquareOfNumber(int n) {
    if (!IsSquareNumber(n)) return std::nullopt;
    const int row = 7 - (n - 1) / 4;
    return ColumnRow{2 * ((n - 1) % 4) + row % 2, row};
}

// The number of (column, row); none off the board or on a square no piece stands on.
[[nodiscard]] constexpr std::optional<int> NumberOfSquare(int column, int row) {
    if (column < 0 || column > 7 || row < 0 || row > 7 || (column + row) % 2 != 0) return std::nullopt;
    return (7 - row) * 4 + column / 2 + 1;
}

}  // namespace c3d::comforts
