#pragma once
// The host's board after a move, as the client receives it (a message of the game's own kind):
// every square's piece, the side to move, both scores and the move just played. The client's
// board follows the host's: it plays the move itself when that gives the same position, and
// places the whole board otherwise (a client that came back, a board that went astray).
//   move        1 byte: 0 none, 1 one follows as four bytes (from column, row, to column, row)
//   cells       64 bytes, square (c, r) at 8 c + r: 0 empty, 1 white man, 2 white queen,
//               3 black man, 4 black queen (the compact position's piece codes)
//   side        string, "White" or "Black"
//   scores      packed unsigned 32-bit: White's, then Black's (captured pieces, at most 64)
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace c3d::online {

inline constexpr std::uint16_t kBoardPositionKind = 40;

enum class CellCode : std::uint8_t { Empty = 0, WhiteMan = 1, WhiteQueen = 2, BlackMan = 3, BlackQueen = 4 };

struct PlayedMove {
    int fromColumn = 0, fromRow = 0, toColumn = 0, toRow = 0;
    friend bool operator==(const PlayedMove&, const PlayedMove&) = default;
};

struct BoardPosition {
    std::array<CellCode, 64> cells{};
    std::string sideToMove = "White";
    std::uint32_t whiteScore = 0;
    std::uint32_t blackScore = 0;
    std::optional<PlayedMove> lastMove;

    [[nodiscard]] CellCode at(int column, int row) const { return cells[static_cast<std::size_t>(8 * column + row)]; }
    CellCode& at(int column, int row) { return cells[static_cast<std::size_t>(8 * column + row)]; }
    // The same pieces on the same squares (the move, side and scores aside).
    [[nodiscard]] bool SamePieces(const BoardPosition& other) const { return cells == other.cells; }
    friend bool operator==(const BoardPosition&, const BoardPosition&) = default;
};

// A sealed message of kind kBoardPositionKind.
[[nodiscard]] std::vector<std::uint8_t> EncodeBoardPosition(const BoardPosition& position);
[[nodiscard]] std::optional<BoardPosition> DecodeBoardPosition(std::span<const std::uint8_t> payload,
                                                               std::string& error);

// The piece name of a code ("WhitePawn", …), empty for Empty; and back (Empty for other names).
[[nodiscard]] const char* PieceNameOf(CellCode code);
[[nodiscard]] CellCode CodeOfPieceName(const std::string& name);

// `before` with `move` played by the board's rules of movement: the piece goes to the target and
// a jump (two squares) removes what stands between. None when the move cannot be played there
// (no piece on its origin, an occupied target, a jump over nothing).
[[nodiscard]] std::optional<BoardPosition> AfterMove(const BoardPosition& before, const PlayedMove& move);

}  // namespace c3d::online
