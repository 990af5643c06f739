#pragma once
// Moves in the numeric notation of 8 x 8 checkers: "22-18" is a step from square 22 to 18,
// "15x22x29" a capture chain that lands on 22 and then on 29. Squares are 1..32
// (comforts/SquareNumbers.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace c3d::comforts {

struct MoveText {
    std::vector<int> squares;  // the origin, then each landing square
    bool capture = false;
    friend bool operator==(const MoveText&, const MoveText&) = default;
};

[[nodiscard]] std::string FormatMove(const MoveText& move);

struct ParsedMove {
    std::optional<MoveText> move;
    std::string error;  // what is wrong when move is none
};

// "a-b" or "axbxc..." with square numbers 1..32. A capture written with only its origin and
// last landing ("26x10") is read as those two squares; the replay finds the landings between.
[[nodiscard]] ParsedMove ParseMove(std::string_view text);

}  // namespace c3d::comforts
