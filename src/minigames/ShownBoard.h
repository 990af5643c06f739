#pragma once
// The shown four-in-a-row board: [row][column], row 0 at the bottom, 0 for an empty cell and
// otherwise the number (1 or 2) of the player whose disk is there.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "minigames/MirrorBoard.h"

namespace c3d::minigames {

using ShownBoard = std::array<std::array<std::int32_t, kColumns>, kRows>;

// The cells of a line of four (column, row), from the window's first cell to its last.
struct WinningLine {
    int winner = 0;  // the player's number; 0: no line
    std::array<glm::ivec2, 4> cells{};
};

// The first line of four the game's winner test reports: all rows first, then all columns, then
// the diagonals (falling before rising at each cell); cells scanned row by row from the bottom.
[[nodiscard]] WinningLine FindLine(const ShownBoard& board);
// The winner test's result: the player with a line, -1 for a full board, 0 otherwise.
[[nodiscard]] int Outcome(const ShownBoard& board);
// The lowest empty row of a column, -1 when it is full or off the board.
[[nodiscard]] int LowestEmptyRow(const ShownBoard& board, int column);

}  // namespace c3d::minigames
