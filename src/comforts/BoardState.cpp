/*
 * Converts between three forms of a position: the live board, a BoardState snapshot and the
 * cell-based TurnState. CaptureBoardState reads the grid and the game's flags, and
 * RestoreBoardState changes the scene's pieces to match a snapshot before it rebuilds that grid.
 * The side to move lives in the static Game::s_player, outside the board, so both functions handle
 * it separately. TurnStateOf and BoardStateOf work on plain data and touch no scene.
 */
#include "comforts/BoardState.h"

#include <algorithm>
#include <map>

#include "ai/CompactPosition.h"
#include "board/Board.h"
#include "board/Game.h"
#include "board/GameBoard.h"
#include "comforts/SquareNumbers.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"

namespace c3d::comforts {

namespace {

// Gives snapshots one fixed piece order. BoardState's equality compares the vectors element by
// element, so the same pieces in another order would count as a different position.
bool BySquare(const PieceState& a, const PieceState& b) {
    return a.square.column != b.square.column ? a.square.column < b.square.column : a.square.row < b.square.row;
}

// Where a piece stands up and down: a piece still in its move's clip ends the clip at the height
// it began at, a man's standing height (the clip lifts it on the way).
float StandingHeight(const engine::GameObject& piece) {
    if (const auto* animator = piece.GetComponent<engine::Animator>())
        if (!animator->currentStateName().empty() && animator->normalizedTime() < 1.0f) return GameBoard::kManHeight;
    return piece.transform().position().y;
}

glm::vec3 Standing(Square s, float height) {
    return {static_cast<float>(s.column), height, static_cast<float>(s.row)};
}

}  // namespace

// Pieces are found through the grid, not by searching the scene, so the grid has to be current
// when this is called.
BoardState CaptureBoardState(const Board& board) {
    BoardState state;
    for (int c = 0; c < kBoardSize; ++c)
        for (int r = 0; r < kBoardSize; ++r)
            if (const engine::GameObject* piece = PieceAt(board.g_pawns, {c, r}))
                state.pieces.push_back({piece->name(), {c, r}, StandingHeight(*piece)});
    std::sort(state.pieces.begin(), state.pieces.end(), BySquare);
    state.whiteScore = board.whiteScore;
    state.blackScore = board.blackScore;
    state.b_kill = board.b_kill;
    state.a_kill = board.a_kill;
    state.quietMoves = board.quietMoves.count();
    state.sideToMove = Game::s_player;
    return state;
}

void RestoreBoardState(Board& board, const BoardState& state, const PieceMaker& makePiece) {
    engine::Scene& scene = board.scene();
    // Pieces on the board now, by square; the ones that already stand right are kept.
    std::map<std::pair<int, int>, engine::GameObject*> present;
    for (const char* tag : {"WhitePawn", "BlackPawn"})
        for (engine::GameObject* piece : scene.FindGameObjectsWithTag(tag))
            if (auto s = SquareOf(piece->transform().position())) present[{s->column, s->row}] = piece;

    // The first pass settles every piece that already stands right before anything is moved.
    // Otherwise the second pass could take such a piece to fill another square. The name must
    // match too: where a WhitePawn is wanted but a WhiteQueen stands, the square counts as missing
    // and the queen stays in `present`, to be moved or removed.
    std::vector<const PieceState*> missing;
    for (const PieceState& want : state.pieces) {
        auto it = present.find({want.square.column, want.square.row});
        if (it != present.end() && it->second->name() == want.name) {
            it->second->transform().setPosition(Standing(want.square, want.height));
            present.erase(it);
        } else {
            missing.push_back(&want);
        }
    }
    // A piece of the right kind standing elsewhere moves to a missing square (the taken-back
    // move's piece goes home); the rest are removed; whatever is still missing is made anew.
    for (const PieceState*& want : missing) {
        for (auto it = present.begin(); it != present.end(); ++it) {
            if (it->second->name() != want->name) continue;
            engine::GameObject* piece = it->second;
            present.erase(it);
            piece->transform().setPosition(Standing(want->square, want->height));
            // A null entry marks the square as filled, so the making loop below skips it. The
            // search must also stop here, because the erase above has invalidated `it`.
            want = nullptr;
            break;
        }
    }
    for (auto& [square, piece] : present) scene.DestroyImmediate(*piece);
    for (const PieceState* want : missing)
        if (want && makePiece) makePiece(scene, want->name, Standing(want->square, want->height));

    // The grid is rebuilt only now, when moves, removals and new pieces are all done; built
    // earlier, it could still point to destroyed objects.
    board.FillArrayg_pawns();
    board.RestoreScores(state.whiteScore, state.blackScore);
    board.B_Kill(state.b_kill);
    board.A_Kill(state.a_kill);
    board.quietMoves.Restore(state.quietMoves);
    // The selected piece may be one of those just removed, so no selection is carried over.
    board.SetActivePawn(nullptr);
    Game::s_player = state.sideToMove;
    Game::DestroyQuads(scene);
    for (engine::LineRenderer* line : {board.lineRenderer1, board.lineRenderer2, board.lineRenderer3}) {
        if (!line) continue;
        // Two points must exist before indexes 0 and 1 are set. Putting both at the origin shrinks
        // the line to nothing without removing the renderer.
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(0, glm::vec3(0.0f));
        line->SetPosition(1, glm::vec3(0.0f));
    }
    board.blint = 0;
}

TurnState TurnStateOf(const BoardState& state) {
    TurnState out;
    out.cells = ai::Cells(ai::kCellCount, ai::Constants::Empty);
    out.cells[8] = out.cells[17] = out.cells[26] = ai::Constants::Padding;
    for (const PieceState& p : state.pieces) {
        const int cell = ai::CellOfSquare(p.square.column, p.square.row);
        // A negative cell means that the square has no place in the compact layout, so it is
        // skipped before the index is made unsigned.
        if (cell >= 0) out.cells[static_cast<std::size_t>(cell)] = ai::CellCodeForName(p.name);
    }
    out.toMove = ai::SideFromText(state.sideToMove);
    out.whiteScore = state.whiteScore;
    out.blackScore = state.blackScore;
    return out;
}

BoardState BoardStateOf(const TurnState& state, int quietMoves) {
    BoardState out;
    for (int n = 1; n <= kSquareCount; ++n) {
        const int code = CodeAt(state.cells, n);
        // Codes of zero or below are not pieces. Of the positive ones, whatever matches none of
        // the first three tests below is named BlackQueen.
        if (code <= 0) continue;
        const auto s = SquareOfNumber(n);
        const char* name = code == ai::Constants::WhitePawnNumber    ? "WhitePawn"
                           : code == ai::Constants::WhiteQueenNumber ? "WhiteQueen"
                           : code == ai::Constants::BlackPawnNumber  ? "BlackPawn"
                                                                     : "BlackQueen";
        out.pieces.push_back({name, {s->column, s->row}, GameBoard::kManHeight});
    }
    // Square numbers do not have to run by column and row, so the list is sorted to compare equal
    // with a captured one.
    std::sort(out.pieces.begin(), out.pieces.end(), BySquare);
    out.whiteScore = state.whiteScore;
    out.blackScore = state.blackScore;
    out.a_kill = state.kept;
    // A kept turn sets the flag without a search; only otherwise are the cells searched for a jump
    // by the side to move.
    out.b_kill = state.kept || SideCanJump(state.cells, state.toMove, QueenMoves::Never);
    out.quietMoves = quietMoves;
    out.sideToMove = std::string(ai::SideText(state.toMove));
    return out;
}

}  // namespace c3d::comforts
