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
    {"middlegame", "bb.bBbb..b.bb...ww..ww......ww.w", "White"},  // 16 pieces, a black queen
    {"endgame", "....b..b......bw...w......w.Bw.w", "White"},     // 9 pieces, a black queen
}};

}  // namespace c3d::ai
