#pragma once
// Text forms of positions and moves for tools and tests.
//
// Position text: 32 characters, one per playing square in cell order with the padding cells
// skipped (characters 0-7 are cells 0-7, 8-15 cells 9-16, 16-23 cells 18-25, 24-31 cells
// 27-34): '.' empty, 'w' white man, 'W' white queen, 'b' black man, 'B' black queen. Spaces and
// '/' are ignored, so "bbbb/bbbb/..." reads as well. The start is
// "bbbbbbbbbbbb........wwwwwwwwwwww".
// Move text: the cells of a move array up to its first -1, joined by '-': "25-21", "31-23-15".
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ai/CompactPosition.h"

namespace c3d::ai {

inline constexpr std::string_view kStartPositionText = "bbbbbbbbbbbb........wwwwwwwwwwww";

struct ParsedPosition {
    std::optional<Cells> cells;  // set when the text was well formed
    std::string error;           // what is wrong otherwise
};

[[nodiscard]] ParsedPosition ParsePositionText(std::string_view text);
[[nodiscard]] std::string FormatPositionText(const Cells& cells);
[[nodiscard]] std::string FormatMoveText(std::span<const int> moveCells);

}  // namespace c3d::ai
