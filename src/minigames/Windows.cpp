/*
 * Builds two tables at compile time: the windows, and for each cell the numbers of the windows
 * through it. The second is made by inverting the first, so a window number means the same in
 * both.
 */
#include "minigames/Windows.h"

namespace c3d::minigames {

namespace {

constexpr std::array<Window, kWindowCount> BuildWindows() {
    std::array<Window, kWindowCount> out{};
    int n = 0;
    auto add = [&](int row, int column, int dRow, int dColumn) {
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(n)].cells[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(CellIndex(row + i * dRow, column + i * dColumn));
        // The four loops below add 99 + 84 + 66 + 66 = 315 windows, which must equal kWindowCount.
        ++n;
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= kColumns - 4; ++c) add(r, c, 0, 1);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r <= kRows - 4; ++r) add(r, c, 1, 0);
    for (int r = 0; r <= kRows - 4; ++r)
        for (int c = 0; c <= kColumns - 4; ++c) add(r, c, 1, 1);
    // Each window here descends three rows, so row 3 is the lowest start: it ends in row 0.
    for (int r = 3; r < kRows; ++r)
        for (int c = 0; c <= kColumns - 4; ++c) add(r, c, -1, 1);
    return out;
}

constexpr std::array<Window, kWindowCount> kWindows = BuildWindows();

constexpr std::array<CellWindows, kCells> BuildCellWindows() {
    std::array<CellWindows, kCells> out{};
    for (std::size_t w = 0; w < kWindows.size(); ++w)
        for (const std::uint8_t cell : kWindows[w].cells) {
            CellWindows& through = out[cell];
            // Appends in ascending window order; corner cell 0 gets just three entries:
            // horizontal, vertical and rising.
            through.windows[through.count++] = static_cast<std::uint16_t>(w);
        }
    return out;
}

constexpr std::array<CellWindows, kCells> kCellWindows = BuildCellWindows();

}  // namespace

const std::array<Window, kWindowCount>& AllWindows() { return kWindows; }
const std::array<CellWindows, kCells>& WindowsThroughCell() { return kCellWindows; }

}  // namespace c3d::minigames
