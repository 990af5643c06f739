#pragma once
// FEN for 8 x 8 checkers, as PDN files carry it in their [FEN "..."] tag:
//   W:W21,22,K30:B1,2,K9        side to move, then each side's squares (1..32); K marks a king
// The two lists may come in either order; a list may be empty ("W:W:B1"); "B1-12" is a range of
// men. Kings are this game's queens. Blanks around the parts and a final '.' are allowed.
//
// Outside input: every text is parsed into a setup or an error naming the character at fault.
#include <optional>
#include <string>
#include <string_view>

#include "ai/CompactPosition.h"
#include "ai/Side.h"

namespace c3d::comforts {

struct BoardSetup {
    ai::Cells cells;
    ai::Side toMove = ai::Side::White;
    friend bool operator==(const BoardSetup&, const BoardSetup&) = default;
};

// The standard start: Black's men on 1..12, White's on 21..32; `toMove` moves first.
[[nodiscard]] BoardSetup StartSetup(ai::Side toMove);

struct FenError {
    std::size_t offset = 0;  // 0-based index of the character at fault in the text
    std::string message;
};

struct ParsedFen {
    std::optional<BoardSetup> setup;
    FenError error;  // set when setup is none
};

[[nodiscard]] ParsedFen ParseFen(std::string_view text);
// "W:W21,...,K30:B1,..." with each list in rising square order, men and kings mixed.
[[nodiscard]] std::string FormatFen(const BoardSetup& setup);

}  // namespace c3d::comforts
