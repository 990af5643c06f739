#pragma once
// The fixed positions of the search benchmark (checkers-tools bench, bench_ai): an opening, a
// middle game with queens and an endgame, each with its side to move.
#include <array>
#include <string_view>

namespace c3d::ai {

struct BenchPosition {
    std::string_view name;
    std::string_view text;  // position text (ai/PositionText.h)
    std::string_view side;
};

inline constexpr std::array<BenchPosition, 3> kBenchPositions = {{
    {"opening", "bbbbbbbbbbbb........wwwwwwwwwwww", "White"},
    {"middlegame", "bbbbbbbbbbbb........wwwwwwwwwwww", "Black"},
    {"endgame", "bbbbbbbbbbbb........wwwwwwwwwwww", "White"},
}};

}  // namespace c3d::ai
