#pragma once
// Writing a game of this board as PDN, so that other programs (and this game's own import)
// can read it:
//
//   [Event "Checkers 3D: against the computer"]
//   [Date "2025.03.14"]
//   [White "Anna"]
//   [Black "Computer"]
//   [Result "*"]
//   [FEN "W:W21,...,32:B1,...,12"]
//   1... 22-18 2. 11-15 18x11 3. 8x15 ...
//
// The FEN tag is always written: White moves first here, and a level starts from a position
// of its own. Results follow the PDN convention of checkers, Black's score first: "1-0" Black
// won, "0-1" White won, "1/2-1/2" a draw, "*" a game still going.
//
// Move numbers: number n covers one move of Black and then one of White, as in every checkers
// record. Whenever the sides do not alternate (White begins; a side goes on in a turn it kept
// after a capture, perhaps with another man) the move carries its own number marker, "n." for
// Black and "n..." for White, so the side of every move can be read off the text. A capture
// chain of one man is one move ("15x22x29"). This game's import does not need the markers: it
// takes each move's side from the piece on its first square.
#include <optional>
#include <span>
#include <string>

#include "comforts/Fen.h"
#include "comforts/MoveNotation.h"

namespace c3d::comforts {

struct PdnHeader {
    std::string event;
    std::string date;  // "YYYY.MM.DD"
    std::string white;
    std::string black;
    std::string result = "*";
};

struct WrittenMove {
    ai::Side side = ai::Side::White;
    MoveText move;
};

[[nodiscard]] std::string WritePdn(const PdnHeader& header, const BoardSetup& start, std::span<const WrittenMove> moves);

// The result tag's text for a finished game: the winner, or none for a draw.
[[nodiscard]] std::string PdnResult(std::optional<ai::Side> winner);

}  // namespace c3d::comforts
