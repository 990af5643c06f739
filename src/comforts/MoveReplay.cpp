/*
 * Plays a written move as a series of single PlayStep calls on a copy of the state, which replaces
 * the caller's state only when every step has played. Who moves is settled first, since PlayStep
 * refuses a piece of the side not to move. A capture then goes landing by landing, and a gap that
 * is no single jump is filled by a search over the board.
 */
#include "comforts/MoveReplay.h"

#include <functional>

#include "comforts/SquareNumbers.h"

namespace c3d::comforts {

namespace {

constexpr int kMaxChain = 12;  // a side has at most twelve pieces to take

// Every chain of single jumps by the piece on `from` that lands on `to` (not necessarily where
// the chain could stop), each as its landings.
std::vector<std::vector<int>> ChainsTo(const TurnState& state, int from, int to, QueenMoves queens) {
    std::vector<std::vector<int>> found;
    std::vector<int> landings;
    std::function<void(const TurnState&, int)> walk = [&](const TurnState& at, int square) {
        // Two chains already prove the capture ambiguous, so the search stops there: the caller
        // needs to tell apart only none, one and several.
        if (landings.size() >= kMaxChain || found.size() > 1) return;
        const auto origin = SquareOfNumber(square);
        for (int dc : {-2, 2}) {
            for (int dr : {-2, 2}) {
                const auto landing = NumberOfSquare(origin->column + dc, origin->row + dr);
                if (!landing) continue;
                TurnState next = at;
                next.toMove = state.toMove;  // the chain's own side, whatever PlayStep decided
                const StepOutcome step = PlayStep(next, square, *landing, queens);
                if (!step.legal || !step.captured) continue;
                landings.push_back(*landing);
                if (*landing == to) found.push_back(landings);
                else walk(next, *landing);
                // `landings` is shared by all levels of the recursion, so each level takes back
                // its own push before trying the next direction.
                landings.pop_back();
            }
        }
    };
    walk(state, from);
    return found;
}

std::string MoveName(const MoveText& move) { return FormatMove(move); }

}  // namespace

PlayedMove PlayMove(TurnState& state, const MoveText& move, QueenMoves queens) {
    PlayedMove out;
    auto fail = [&](std::string why) {
        out.why = "illegal move " + MoveName(move) + ": " + std::move(why);
        return out;
    };
    if (move.squares.size() < 2) return fail("a move needs two squares");

    TurnState next = state;
    const int from = move.squares.front();
    // An empty origin has no side: the turn then stays with the capturing side and the move fails
    // further down.
    const auto pieceSide = SideOfCode(CodeAt(next.cells, from));
    if (next.kept && pieceSide && *pieceSide != next.toMove) {
        DeclineKeptTurn(next);
        out.turn = TurnKind::Declined;
    } else if (next.kept) {
        out.turn = TurnKind::Kept;
    }
    out.side = next.toMove;

    // The landings, with those a shortened capture leaves out found on the board.
    std::vector<int> path{from};
    bool capture = move.capture;
    if (!capture && move.squares.size() == 2 && !AreNeighbours(from, move.squares[1]) &&
        SquareBetween(from, move.squares[1])) {
        capture = true;  // "22-15" for the jump 22x15, as older records write it
    }
    if (!capture) {
        if (!AreNeighbours(from, move.squares[1])) return fail("a step goes to a neighbouring square");
        const StepOutcome step = PlayStep(next, from, move.squares[1], queens);
        if (!step.legal) return fail(step.why);
        path.push_back(move.squares[1]);
    } else {
        // Remembered before the first jump, because PlayStep hands the turn over once the man has
        // no further jump.
        const ai::Side mover = next.toMove;
        for (std::size_t i = 1; i < move.squares.size(); ++i) {
            const int a = path.back();
            const int b = move.squares[i];
            std::vector<int> landings{b};
            // 26x10 is no single jump: the man may go by 17 or by 19. With one way open, its
            // landings replace the lone 10; with both open the move is refused.
            if (!SquareBetween(a, b)) {
                if (SideOfCode(CodeAt(next.cells, a)) != mover)
                    return fail(std::string("square ") + std::to_string(a) + " holds no piece of the side to move");
                const auto chains = ChainsTo(next, a, b, queens);
                if (chains.empty()) return fail("no chain of jumps leads from " + std::to_string(a) + " to " + std::to_string(b));
                if (chains.size() > 1)
                    return fail("more than one chain of jumps leads from " + std::to_string(a) + " to " +
                                std::to_string(b) + "; write every landing");
                landings = chains.front();
            }
            for (int landing : landings) {
                // After the first jump the same man must go on, and only while PlayStep kept the
                // turn: in 15x22x29 the jump from 22 needs keptPiece to be 22. The first jump is
                // exempt, so a kept turn may begin with another man.
                if (next.toMove != mover || (path.size() > 1 && next.keptPiece != path.back()))
                    return fail("the capture cannot go on from " + std::to_string(path.back()));
                const StepOutcome step = PlayStep(next, path.back(), landing, queens);
                if (!step.legal) return fail(step.why);
                if (!step.captured) return fail(std::to_string(path.back()) + "x" + std::to_string(landing) + " is not a jump");
                path.push_back(landing);
            }
        }
    }
    // A chain may stop with jumps left. The state then stays kept, and the next call decides
    // whether the turn went on or was declined.
    out.legal = true;
    out.move = MoveText{std::move(path), capture};
    state = std::move(next);
    return out;
}

}  // namespace c3d::comforts
