#pragma once
// Reading PDN (Portable Draughts Notation) files: tag pairs, then the movetext of each game.
//
//   [Event "Manchester 1841"]
//   [FEN "W:W29,25,21:B13,8,6"]
//   1. 11-15 24-20 2. 8-11 28-24 {a comment} 3. 9-13 (3. 9-14 22-18) 22-18 0-1
//
// The reader keeps the tags and the moves of every game with where they stand in the text;
// comments ({...} and ; to the end of the line), variations ((...), nested), move numbers
// ("12." and "12..."), move marks (! ? !! ?? !? ?!) and NAGs ($12) are read and dropped. A game
// ends with its result (1-0, 0-1, 1/2-1/2, *, and the 2-0 / 0-2 / 1-1 / 0-0 some programs write)
// or with the end of the text. Which side makes a move is left to the replay
// (comforts/PdnReplay.h), which decides it from the board; move numbers are not checked.
//
// Outside input: anything malformed is an error with its line and column (1-based).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comforts/MoveNotation.h"

namespace c3d::comforts {

struct SourcePosition {
    int line = 1;
    int column = 1;
    friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

struct PdnError {
    SourcePosition at;
    std::string message;
    // "FILE:LINE:COLUMN: message"
    [[nodiscard]] std::string Format(std::string_view file) const;
};

struct PdnTag {
    std::string name;
    std::string value;
    SourcePosition at;       // the '['
    SourcePosition valueAt;  // the first character inside the quotes
};

struct PdnMove {
    MoveText move;
    std::string text;  // as written, marks dropped ("15x22x29")
    SourcePosition at;
};

struct PdnGame {
    std::vector<PdnTag> tags;
    std::vector<PdnMove> moves;
    std::string result;  // as written; empty when the game ended with the text
    SourcePosition at;   // where the game begins

    [[nodiscard]] const PdnTag* Tag(std::string_view name) const;
};

struct PdnFile {
    std::vector<PdnGame> games;
    std::optional<PdnError> error;  // set when the text is malformed; games is then empty
};

// Every game of a PDN text. A text without any game (only blanks and comments) is an error.
[[nodiscard]] PdnFile ParsePdn(std::string_view text);

}  // namespace c3d::comforts
