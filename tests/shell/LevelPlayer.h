#pragma once
// A White player for the levels too large to prove: a plain alpha-beta search over the same rules
// as LevelSolver (White's moves in every direction, the computer's replies as the computer may
// choose them), valued by material, with wins and losses at the ends and a draw worth nothing.
// It only has to beat the level's computer, not to play well.
#include <algorithm>
#include <limits>

#include "LevelSolver.h"

namespace c3d::test {

class LevelPlayer {
public:
    explicit LevelPlayer(int depth) : depth_(depth) {}

    // White's move in `cells` (quiet moves behind: `quiet`); none when White cannot move.
    std::optional<SolverMove> Choose(const ai::Cells& cells, int quiet) {
        auto moves = WhiteMoves(cells);
        if (moves.empty()) return std::nullopt;
        int best = -kInfinity - 1;
        std::optional<SolverMove> chosen;
        for (SolverMove& m : moves) {
            const int value = AfterWhite(m, quiet, depth_ - 1, -kInfinity, kInfinity);
            if (value > best) {
                best = value;
                chosen = m;
            }
        }
        return chosen;
    }

private:
    static constexpr int kInfinity = 1'000'000;
    static constexpr int kWin = 100'000;

    // Material first; then the room to move: a side that runs out of moves loses, so taking the
    // computer's moves away is how White makes progress where no capture is in reach.
    static int Value(const ai::Cells& cells) {
        const int material = 100 * (Count(cells, true) - Count(cells, false));
        return material + 4 * (Room(cells, true) - Room(cells, false));
    }
    // Steps a side's men have (White in every direction, Black forward, and backward where
    // forward is blocked, as the computer moves) and jumps, counted without listing them.
    static int Room(const ai::Cells& cells, bool white) {
        const int own = white ? ai::Constants::WhitePawnNumber : ai::Constants::BlackPawnNumber;
        auto at = [&](int i) { return ai::InTable(i) ? cells[static_cast<std::size_t>(i)] : ai::Constants::Padding; };
        auto enemy = [&](int v) { return white ? (v == 3 || v == 4) : (v == 1 || v == 2); };
        int n = 0;
        for (int i = 0; i < ai::kCellCount; ++i) {
            if (at(i) != own) continue;
            for (int d : {-5, -4, 4, 5}) {
                const int to = at(i + d);
                const bool forward = white ? d < 0 : d > 0;
                if (to == ai::Constants::Empty) {
                    if (white || forward || at(i - d) != ai::Constants::Empty) ++n;
                } else if (enemy(to) && at(i + 2 * d) == ai::Constants::Empty) {
                    n += 2;
                }
            }
        }
        return n;
    }

    // White has just played m: Black to move.
    int AfterWhite(const SolverMove& m, int quiet, int depth, int alpha, int beta) {
        if (Count(m.after, false) == 0) return kWin + depth;
        const auto replies = BlackMoves(m.after);
        if (replies.empty()) return kWin + depth;
        const int q = m.capture ? 0 : quiet + 1;
        if (q >= kQuietMovesForDraw) return 0;
        if (depth <= 0) return Value(m.after) - q;
        int value = kInfinity;
        for (const SolverMove& r : replies) {
            value = std::min(value, AfterBlack(r, q, depth - 1, alpha, beta));
            beta = std::min(beta, value);
            if (beta <= alpha) break;
        }
        return value;
    }

    // Black has just played r: White to move.
    int AfterBlack(const SolverMove& r, int quiet, int depth, int alpha, int beta) {
        if (Count(r.after, true) == 0) return -kWin - depth;
        const auto moves = WhiteMoves(r.after);
        if (moves.empty()) return -kWin - depth;
        const int q = r.capture ? 0 : quiet + 1;
        if (q >= kQuietMovesForDraw) return 0;
        if (depth <= 0) return Value(r.after) - q;
        int value = -kInfinity;
        for (const SolverMove& m : moves) {
            value = std::max(value, AfterWhite(m, q, depth - 1, alpha, beta));
            alpha = std::max(alpha, value);
            if (beta <= alpha) break;
        }
        return value;
    }

    int depth_;
};

}  // namespace c3d::test
