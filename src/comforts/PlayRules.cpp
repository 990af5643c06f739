/*
 * Applies the movement rules to the board's cells. PlayStep makes one step or one jump and settles
 * whose turn follows; the other functions read the board for it and for callers. Men and, under
 * LikeMen, queens go one square or jump one piece in any of the four diagonal directions. A jump
 * is not compulsory: PlayStep accepts a plain step while one is open, and in a kept turn it does
 * not ask for the same piece.
 */
#include "comforts/PlayRules.h"

#include <cstdlib>

#include "comforts/SquareNumbers.h"

namespace c3d::comforts {

namespace {

using ai::Constants;

// Has no range check, unlike CodeAt, so the number must be known to be a square.
int& CodeRef(ai::Cells& cells, int number) {
    return cells[static_cast<std::size_t>(CellOfNumber(number))];
}

// A queen stands still unless `queens` is LikeMen.
bool Moves(int code, QueenMoves queens) {
    return IsManCode(code) || (queens == QueenMoves::LikeMen && code != Constants::Empty);
}

constexpr int kDirections[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

}  // namespace

// A code other than these four has no side, which callers use as the test for "no piece here".
std::optional<ai::Side> SideOfCode(int code) {
    if (code == Constants::WhitePawnNumber || code == Constants::WhiteQueenNumber) return ai::Side::White;
    if (code == Constants::BlackPawnNumber || code == Constants::BlackQueenNumber) return ai::Side::Black;
    return std::nullopt;
}

// Numbers off the board read as Padding, so callers can ask without checking the range first.
int CodeAt(const ai::Cells& cells, int number) {
    if (!IsSquareNumber(number)) return Constants::Padding;
    return cells[static_cast<std::size_t>(CellOfNumber(number))];
}

bool AreNeighbours(int from, int to) {
    const auto a = SquareOfNumber(from);
    const auto b = SquareOfNumber(to);
    return a && b && std::abs(a->column - b->column) == 1 && std::abs(a->row - b->row) == 1;
}

// Only squares exactly two columns and two rows apart have one between, which makes both averages
// whole: columns 2 and 4, rows 5 and 3 give column 3, row 4.
std::optional<int> SquareBetween(int from, int to) {
    const auto a = SquareOfNumber(from);
    const auto b = SquareOfNumber(to);
    if (!a || !b || std::abs(a->column - b->column) != 2 || std::abs(a->row - b->row) != 2) return std::nullopt;
    return NumberOfSquare((a->column + b->column) / 2, (a->row + b->row) / 2);
}

// Looks one jump ahead only, and only for this piece; PlayStep uses it to decide whether a capture
// keeps the turn.
bool CanJumpFrom(const ai::Cells& cells, int number, QueenMoves queens) {
    const int code = CodeAt(cells, number);
    if (!Moves(code, queens)) return false;
    const auto side = SideOfCode(code);
    const auto square = SquareOfNumber(number);
    for (const auto& d : kDirections) {
        const auto over = NumberOfSquare(square->column + d[0], square->row + d[1]);
        const auto landing = NumberOfSquare(square->column + 2 * d[0], square->row + 2 * d[1]);
        // Near the edge the landing, or even the square jumped over, may be off the board.
        if (!over || !landing) continue;
        const auto overSide = SideOfCode(CodeAt(cells, *over));
        if (overSide && *overSide != *side && CodeAt(cells, *landing) == Constants::Empty) return true;
    }
    return false;
}

bool SideCanJump(const ai::Cells& cells, ai::Side side, QueenMoves queens) {
    for (int n = 1; n <= kSquareCount; ++n)
        if (SideOfCode(CodeAt(cells, n)) == side && CanJumpFrom(cells, n, queens)) return true;
    return false;
}

bool SideCanMove(const ai::Cells& cells, ai::Side side, QueenMoves queens) {
    for (int n = 1; n <= kSquareCount; ++n) {
        const int code = CodeAt(cells, n);
        if (SideOfCode(code) != side || !Moves(code, queens)) continue;
        // Stepping needs an empty neighbour, but a hemmed-in piece may still jump, so both are
        // tried before the next piece.
        if (CanJumpFrom(cells, n, queens)) return true;
        const auto square = SquareOfNumber(n);
        for (const auto& d : kDirections) {
            const auto to = NumberOfSquare(square->column + d[0], square->row + d[1]);
            if (to && CodeAt(cells, *to) == Constants::Empty) return true;
        }
    }
    return false;
}

// Every check comes before the first write, so a refused step leaves the state as it was. Callers
// that play several steps must still work on a copy, as earlier steps stay made.
StepOutcome PlayStep(TurnState& state, int from, int to, QueenMoves queens) {
    StepOutcome out;
    auto fail = [&](std::string why) {
        out.why = std::move(why);
        return out;
    };
    const std::string text = std::to_string(from) + "-" + std::to_string(to);
    if (!IsSquareNumber(from)) return fail("unknown square " + std::to_string(from));
    if (!IsSquareNumber(to)) return fail("unknown square " + std::to_string(to));
    const int code = CodeAt(state.cells, from);
    const auto side = SideOfCode(code);
    const std::string mover(ai::SideText(state.toMove));
    if (!side) return fail("square " + std::to_string(from) + " is empty (" + mover + " to move)");
    if (*side != state.toMove)
        return fail("square " + std::to_string(from) + " holds a " + std::string(ai::SideText(*side)) + " piece (" +
                    mover + " to move)");
    if (!Moves(code, queens)) return fail("the queen on " + std::to_string(from) + " cannot move on this board");
    if (CodeAt(state.cells, to) != Constants::Empty) return fail("square " + std::to_string(to) + " is not empty");

    std::optional<int> captured;
    // Neighbouring squares make a plain step; anything else must be a jump over an enemy piece.
    if (!AreNeighbours(from, to)) {
        const auto over = SquareBetween(from, to);
        if (!over) return fail(text + " is neither a step nor a jump");
        const auto overSide = SideOfCode(CodeAt(state.cells, *over));
        if (!overSide || *overSide == state.toMove)
            return fail(std::to_string(from) + "x" + std::to_string(to) + " jumps no enemy piece on " +
                        std::to_string(*over));
        captured = *over;
    }

    CodeRef(state.cells, to) = code;
    CodeRef(state.cells, from) = Constants::Empty;
    if (captured) {
        // The taken piece has to be gone before CanJumpFrom looks at the board, or it could be
        // counted again. The point goes to `toMove` while that still names the capturing side.
        CodeRef(state.cells, *captured) = Constants::Empty;
        (state.toMove == ai::Side::White ? state.whiteScore : state.blackScore) += 1;
    }
    out.legal = true;
    out.captured = captured.has_value();
    // For 22x15 this asks whether the man now on 15 can jump again. A plain step never keeps the
    // turn.
    out.kept = out.captured && CanJumpFrom(state.cells, to, queens);
    state.kept = out.kept;
    // 0 is no square number, so it cannot be mistaken for a piece.
    state.keptPiece = out.kept ? to : 0;
    if (!out.kept) state.toMove = ai::Other(state.toMove);
    return out;
}

// Leaves the turn as PlayStep does after a capture with no further jump. Outside a kept turn it
// does nothing, so the side to move is not flipped by mistake.
void DeclineKeptTurn(TurnState& state) {
    if (!state.kept) return;
    state.kept = false;
    state.keptPiece = 0;
    state.toMove = ai::Other(state.toMove);
}

}  // namespace c3d::comforts
