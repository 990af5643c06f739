/*
 * Turns a BoardPosition into a message and back, and works out the position a move leads to.
 * EncodeBoardPosition and DecodeBoardPosition go through the same fields in the same order, so a
 * change to one needs the matching change in the other. Decoding returns a position only when its
 * checks all pass. AfterMove tests neither the squares' range nor the diagonal, so it depends on
 * moves that meet the decoder's rules.
 */
#include "online/BoardPosition.h"

#include <cstdlib>

#include "net/Messages.h"
#include "net/Wire.h"

namespace c3d::online {

namespace {
constexpr std::uint32_t kMaxScore = 64;
bool OnBoard(int v) { return v >= 0 && v < 8; }
}  // namespace

const char* PieceNameOf(CellCode code) {
    switch (code) {
        case CellCode::WhiteMan: return "WhitePawn";
        case CellCode::WhiteQueen: return "WhiteQueen";
        case CellCode::BlackMan: return "BlackPawn";
        case CellCode::BlackQueen: return "BlackQueen";
        case CellCode::Empty: break;
    }
    return "";
}

CellCode CodeOfPieceName(const std::string& name) {
    if (name == "WhitePawn") return CellCode::WhiteMan;
    if (name == "WhiteQueen") return CellCode::WhiteQueen;
    if (name == "BlackPawn") return CellCode::BlackMan;
    if (name == "BlackQueen") return CellCode::BlackQueen;
    return CellCode::Empty;
}

std::vector<std::uint8_t> EncodeBoardPosition(const BoardPosition& p) {
    net::MessageBuilder b(kBoardPositionKind);
    net::NetWriter& w = b.writer();
    w.WriteByte(p.lastMove ? 1 : 0);
    if (p.lastMove) {
        for (const int v : {p.lastMove->fromColumn, p.lastMove->fromRow, p.lastMove->toColumn, p.lastMove->toRow})
            w.WriteByte(static_cast<std::uint8_t>(v));
    }
    for (const CellCode c : p.cells) w.WriteByte(static_cast<std::uint8_t>(c));
    w.WriteString(p.sideToMove);
    w.WritePackedUInt32(p.whiteScore);
    w.WritePackedUInt32(p.blackScore);
    // When Seal gives nothing the result is an empty vector, so a caller has to look for that
    // before sending.
    auto sealed = b.Seal();
    return sealed ? std::move(*sealed) : std::vector<std::uint8_t>{};
}

std::optional<BoardPosition> DecodeBoardPosition(std::span<const std::uint8_t> payload, std::string& error) {
    net::NetReader r(payload);
    BoardPosition p;
    const std::uint8_t hasMove = r.ReadByte();
    // The r.ok() guards here and below keep the first failure as the reported one and leave values
    // from a failed read unjudged.
    if (r.ok() && hasMove > 1) r.Fail("move flag " + std::to_string(hasMove));
    if (r.ok() && hasMove == 1) {
        PlayedMove m;
        m.fromColumn = r.ReadByte();
        m.fromRow = r.ReadByte();
        m.toColumn = r.ReadByte();
        m.toRow = r.ReadByte();
        // From (2,5) to (4,3) both differences are 2, a jump; a move that stays on its square
        // gives 0 and is refused.
        const int dc = std::abs(m.toColumn - m.fromColumn);
        const int dr = std::abs(m.toRow - m.fromRow);
        if (r.ok() && (!OnBoard(m.fromColumn) || !OnBoard(m.fromRow) || !OnBoard(m.toColumn) || !OnBoard(m.toRow)))
            r.Fail("a move off the board");
        else if (r.ok() && !(dc == dr && (dc == 1 || dc == 2)))
            r.Fail("a move that is neither a diagonal step nor a jump");
        p.lastMove = m;
    }
    for (CellCode& c : p.cells) {
        const std::uint8_t v = r.ReadByte();
        if (r.ok() && v > static_cast<std::uint8_t>(CellCode::BlackQueen)) r.Fail("cell code " + std::to_string(v));
        // A code above 4 can be stored here, but the reader has failed by then and p is dropped at
        // the end.
        c = static_cast<CellCode>(v);
    }
    p.sideToMove = r.ReadString();
    if (r.ok() && p.sideToMove != "White" && p.sideToMove != "Black") r.Fail("side '" + p.sideToMove + "'");
    p.whiteScore = r.ReadPackedUInt32();
    p.blackScore = r.ReadPackedUInt32();
    if (r.ok() && (p.whiteScore > kMaxScore || p.blackScore > kMaxScore)) r.Fail("a score above 64");
    if (r.ok() && !r.atEnd()) r.Fail("bytes after the position");
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    return p;
}

// Columns and rows must be 0 to 7, because at() does not check them. Side, scores and lastMove
// come over from before unchanged, so SamePieces is the comparison that fits the result.
std::optional<BoardPosition> AfterMove(const BoardPosition& before, const PlayedMove& move) {
    BoardPosition after = before;
    const CellCode piece = before.at(move.fromColumn, move.fromRow);
    if (piece == CellCode::Empty || before.at(move.toColumn, move.toRow) != CellCode::Empty) return std::nullopt;
    after.at(move.fromColumn, move.fromRow) = CellCode::Empty;
    after.at(move.toColumn, move.toRow) = piece;
    // The column distance alone marks a jump. For (2,5) to (4,3) the square between is ((2+4)/2,
    // (5+3)/2) = (3,4).
    if (std::abs(move.toColumn - move.fromColumn) == 2) {
        const int mc = (move.fromColumn + move.toColumn) / 2;
        const int mr = (move.fromRow + move.toRow) / 2;
        if (before.at(mc, mr) == CellCode::Empty) return std::nullopt;
        after.at(mc, mr) = CellCode::Empty;
    }
    return after;
}

}  // namespace c3d::online
