#pragma once
// Random games on the main board's rules, for round trips and the undo property tests: at every
// step the side to move makes one of its legal steps or jumps, chosen at random. A turn kept
// after a capture goes on with any man, as a player may; one man's run of jumps is one move.
#include <random>
#include <utility>
#include <vector>

#include "comforts/Fen.h"
#include "comforts/PdnWriter.h"
#include "comforts/PlayRules.h"
#include "comforts/SquareNumbers.h"

namespace c3d::comforts::test {

// Every (from, to) the side to move may play (queens never move on the board).
inline std::vector<std::pair<int, int>> LegalSteps(const TurnState& state) {
    std::vector<std::pair<int, int>> out;
    for (int from = 1; from <= kSquareCount; ++from) {
        const int code = CodeAt(state.cells, from);
        if (!IsManCode(code) || SideOfCode(code) != state.toMove) continue;
        const auto s = SquareOfNumber(from);
        for (int dc : {-1, 1}) {
            for (int dr : {-1, 1}) {
                for (int reach : {1, 2}) {
                    const auto to = NumberOfSquare(s->column + reach * dc, s->row + reach * dr);
                    if (!to) continue;
                    TurnState probe = state;
                    if (PlayStep(probe, from, *to, QueenMoves::Never).legal) out.emplace_back(from, *to);
                }
            }
        }
    }
    return out;
}

struct RandomGame {
    BoardSetup start;
    std::vector<WrittenMove> moves;
    TurnState final;
    int steps = 0;
};

// Plays up to maxSteps single steps or jumps from `start`; stops early when the side to move
// has none or a side has no piece left.
inline RandomGame PlayRandomGame(std::mt19937& rng, const BoardSetup& start, int maxSteps) {
    RandomGame game{start, {}, TurnState{start.cells, start.toMove}, 0};
    TurnState& state = game.final;
    bool lastKept = false;
    for (int i = 0; i < maxSteps; ++i) {
        const auto steps = LegalSteps(state);
        if (steps.empty()) break;
        const auto [from, to] = steps[std::uniform_int_distribution<std::size_t>(0, steps.size() - 1)(rng)];
        const bool wasKept = state.kept;
        const int keptPiece = state.keptPiece;
        const ai::Side side = state.toMove;
        const StepOutcome step = PlayStep(state, from, to, QueenMoves::Never);
        ++game.steps;
        const bool continuesChain = wasKept && lastKept && step.captured && from == keptPiece &&
                                    !game.moves.empty() && game.moves.back().move.capture;
        if (continuesChain) {
            game.moves.back().move.squares.push_back(to);
        } else {
            game.moves.push_back(WrittenMove{side, MoveText{{from, to}, step.captured}});
        }
        lastKept = step.kept;
        if (state.whiteScore + state.blackScore > 0) {
            bool white = false;
            bool black = false;
            for (int n = 1; n <= kSquareCount; ++n) {
                const auto s = SideOfCode(CodeAt(state.cells, n));
                white |= s == ai::Side::White;
                black |= s == ai::Side::Black;
            }
            if (!white || !black) break;
        }
    }
    return game;
}

}  // namespace c3d::comforts::test
