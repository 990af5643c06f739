/*
 * Looks for four equal disks in a row and derives the state of the game from that. FindLine goes
 * through kPasses in order and returns at the first match, so the order of that table decides
 * which of several lines is reported; Outcome relies on it for the winner.
 */
#include "minigames/ShownBoard.h"

namespace c3d::minigames {

namespace {
// Off the board reads as empty, so a window that runs over the edge can never match a player's
// number.
std::int32_t Tile(const ShownBoard& board, int y, int x) {
    if (y < 0 || y >= kRows || x < 0 || x >= kColumns) return 0;
    return board[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

// Only the first `count` directions may be tried: the {0, 0} filler would compare a cell with
// itself and report a line at any disk.
struct Pass {
    std::array<glm::ivec2, 2> directions;  // (dx, dy)
    int count;
};
constexpr Pass kPasses[] = {
    {{glm::ivec2{1, 0}, glm::ivec2{0, 0}}, 1},
    {{glm::ivec2{0, 1}, glm::ivec2{0, 0}}, 1},
    {{glm::ivec2{1, -1}, glm::ivec2{1, 1}}, 2},
};
}  // namespace

WinningLine FindLine(const ShownBoard& board) {
    WinningLine found;
    for (const Pass& pass : kPasses)
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                const std::int32_t v = Tile(board, y, x);
                if (v == 0) continue;
                for (int d = 0; d < pass.count; ++d) {
                    const glm::ivec2 step = pass.directions[static_cast<std::size_t>(d)];
                    bool match = true;
                    // With step (1, -1) from column 2, row 3 this checks (3, 2), (4, 1) and (5,
                    // 0).
                    for (int i = 1; i < 4 && match; ++i) match = Tile(board, y + i * step.y, x + i * step.x) == v;
                    if (!match) continue;
                    found.winner = v;
                    for (int i = 0; i < 4; ++i)
                        found.cells[static_cast<std::size_t>(i)] = {x + i * step.x, y + i * step.y};
                    return found;
                }
            }
    return found;
}

int Outcome(const ShownBoard& board) {
    // Tested before the full board, so a last disk that completes a line wins.
    if (const WinningLine line = FindLine(board); line.winner != 0) return line.winner;
    for (const auto& row : board)
        for (const std::int32_t cell : row)
            if (cell == 0) return 0;
    return -1;
}

int LowestEmptyRow(const ShownBoard& board, int column) {
    if (column < 0 || column >= kColumns) return -1;
    for (int y = 0; y < kRows; ++y)
        if (board[static_cast<std::size_t>(y)][static_cast<std::size_t>(column)] == 0) return y;
    return -1;
}

}  // namespace c3d::minigames
