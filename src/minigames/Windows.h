#pragma once
// The 315 lines of four consecutive cells ("windows") of the 14 × 9 mirror board, and for each
// cell the windows through it. The evaluation sums each window; the fast search keeps those
// sums up to date one disk at a time.
#include <array>
#include <cstdint>

#include "minigames/MirrorBoard.h"

namespace c3d::minigames {

inline constexpr int kWindowCount = 315;
inline constexpr int kMaxWindowsPerCell = 16;  // 4 directions × 4 positions within a window

struct Window {
    std::array<std::uint8_t, 4> cells{};  // cell indices (row * 14 + column)
};

struct CellWindows {
    std::uint8_t count = 0;
    std::array<std::uint16_t, kMaxWindowsPerCell> windows{};
};

// Horizontal (9 rows × 11), vertical (14 columns × 6), towards higher row and column (6 × 11),
// towards lower row and higher column (starting rows 3–8, 6 × 11), in that order.
[[nodiscard]] const std::array<Window, kWindowCount>& AllWindows();
[[nodiscard]] const std::array<CellWindows, kCells>& WindowsThroughCell();

}  // namespace c3d::minigames
