#pragma once
// The four-in-a-row board as the move advisor sees it (the "mirror board"): 14 columns and 9
// rows of cells that are Orange, Yellow or Barren. Row 0 is the TOP row and row 8 the bottom
// one, the reverse of the shown board; cell (row r, column c) is _slots[r * 14 + c].
//
// The game records every disk here as Orange, whichever player dropped it; only the searches
// place Yellow disks (and the computer opponent's own board, which tells the players apart).
#include <array>
#include <cstdint>
#include <string>

namespace c3d::minigames {

inline constexpr int kColumns = 14;
inline constexpr int kRows = 9;
inline constexpr int kCells = kColumns * kRows;

// Scores of the evaluation and the search: a line of four of a colour, and a node that has no
// playable column (minus this when maximizing).
inline constexpr int kOrangeWins = 1000000;
inline constexpr int kYellowWins = -1000000;
inline constexpr int kNoMoveScore = 10000000;

enum class Mycell : std::int32_t { Orange = 1, Yellow = -1, Barren = 0 };

// The colour the other side drops: Yellow for Orange, Orange for anything else.
[[nodiscard]] constexpr Mycell OtherColour(Mycell colour) {
    return colour == Mycell::Orange ? Mycell::Yellow : Mycell::Orange;
}
[[nodiscard]] constexpr int ValueOf(Mycell cell) { return static_cast<int>(cell); }
[[nodiscard]] constexpr int CellIndex(int row, int column) { return row * kColumns + column; }

class MirrorBoard {
public:
    std::array<Mycell, kCells> _slots{};  // a new board is all Barren

    [[nodiscard]] Mycell at(int row, int column) const {
        return _slots[static_cast<std::size_t>(CellIndex(row, column))];
    }
    void set(int row, int column, Mycell cell) {
        _slots[static_cast<std::size_t>(CellIndex(row, column))] = cell;
    }
    // The board as the debug line shows it: the rows from the top, 14 characters each ('.'
    // Barren, 'O' Orange, 'Y' Yellow), joined by '/'.
    [[nodiscard]] std::string ToString() const;
    // The text form back into a board; false (board untouched) when the text is not 9 rows of
    // 14 such characters.
    [[nodiscard]] static bool Parse(const std::string& text, MirrorBoard& out);

    friend bool operator==(const MirrorBoard&, const MirrorBoard&) = default;
};

}  // namespace c3d::minigames
