#pragma once
// Proves that White can win a challenge level against every reply the computer may choose.
//
// The game's rules as the levels play them (the game against the computer): White (the person)
// moves a man one step in any diagonal direction or captures with it, in any direction, going on
// while the same man can capture again (here: complete chains only, a part of what the person
// may do, so a win found here can always be played). Black (the computer) chooses among the moves
// of its own rules (ai::MoveGeneration::ListOfMoves: captures compulsory, complete chains; the
// search at any depth picks one of these). Queens never move on this board. A side wins when the
// other has no piece left, or when the other is to move and cannot; fifteen moves by each side
// without a capture (30 quiet moves in a row) are a draw, which is not a win.
#include <cstdint>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "ai/CompactPosition.h"
#include "ai/Constants.h"
#include "ai/MoveGeneration.h"

namespace c3d::test {

struct SolverMove {
    std::vector<int> path;  // cells: from, then every landing
    bool capture = false;
    ai::Cells after;
};

inline int Count(const ai::Cells& cells, bool white) {
    int n = 0;
    for (int c : cells) n += white ? (c == 1 || c == 2) : (c == 3 || c == 4);
    return n;
}

inline std::vector<SolverMove> WhiteMoves(const ai::Cells& cells) {
    std::vector<SolverMove> out;
    if (auto chains = ai::MoveGeneration::ListOfBeatingsForAllPawns(cells, "White")) {
        for (const ai::State& s : *chains) {
            SolverMove m;
            for (int cell : s.i_moves)
                if (cell != -1) m.path.push_back(cell);
            m.capture = true;
            m.after = s.i_pawns1D;
            out.push_back(std::move(m));
        }
    }
    for (int from = 0; from < ai::kCellCount; ++from) {
        if (cells[static_cast<std::size_t>(from)] != ai::Constants::WhitePawnNumber) continue;
        for (int d : {-5, -4, 4, 5}) {
            const int to = from + d;
            if (!ai::InTable(to) || cells[static_cast<std::size_t>(to)] != ai::Constants::Empty) continue;
            SolverMove m;
            m.path = {from, to};
            m.after = ai::CopyAndUpdateTable(cells, from, to);
            out.push_back(std::move(m));
        }
    }
    return out;
}

inline std::vector<SolverMove> BlackMoves(const ai::Cells& cells) {
    std::vector<SolverMove> out;
    if (auto moves = ai::MoveGeneration::ListOfMoves(cells, "Black")) {
        for (const ai::State& s : *moves) {
            SolverMove m;
            for (int cell : s.i_moves)
                if (cell != -1) m.path.push_back(cell);
            m.after = s.i_pawns1D;
            m.capture = Count(m.after, true) < Count(cells, true);
            out.push_back(std::move(m));
        }
    }
    return out;
}

inline constexpr int kQuietMovesForDraw = 30;

// White to move in `cells` with `quiet` quiet moves behind: a winning move when White can force
// a win within `whiteMoves` of its own moves, else none.
class LevelSolver {
public:
    std::optional<SolverMove> WinningMove(const ai::Cells& cells, int quiet, int whiteMoves) {
        for (int depth = 1; depth <= whiteMoves; ++depth)
            if (auto m = winAt(cells, quiet, depth)) return m;
        return std::nullopt;
    }
    // The fewest White moves that force a win (none within the bound).
    std::optional<int> MovesToWin(const ai::Cells& cells, int quiet, int whiteMoves) {
        for (int depth = 1; depth <= whiteMoves; ++depth)
            if (winAt(cells, quiet, depth)) return depth;
        return std::nullopt;
    }
    std::uint64_t nodes = 0;

private:
    std::optional<SolverMove> winAt(const ai::Cells& cells, int quiet, int depth) {
        if (depth <= 0) return std::nullopt;
        const std::string key = Key(cells, quiet);
        if (auto it = failed_.find(key); it != failed_.end() && it->second >= depth) return std::nullopt;
        ++nodes;
        for (SolverMove& m : WhiteMoves(cells)) {
            if (Count(m.after, false) == 0) return m;
            const auto replies = BlackMoves(m.after);
            if (replies.empty()) return m;  // Black to move and cannot: Black loses
            const int q = m.capture ? 0 : quiet + 1;
            if (q >= kQuietMovesForDraw) continue;
            bool all = true;
            for (const SolverMove& r : replies) {
                const int q2 = r.capture ? 0 : q + 1;
                // (White without a move loses: winAt finds no winning move then.)
                if (Count(r.after, true) == 0 || q2 >= kQuietMovesForDraw || !winAt(r.after, q2, depth - 1)) {
                    all = false;
                    break;
                }
            }
            if (all) return m;
        }
        int& worst = failed_[key];
        worst = std::max(worst, depth);
        return std::nullopt;
    }
    static std::string Key(const ai::Cells& cells, int quiet) {
        std::string k;
        for (int c : cells) k.push_back(static_cast<char>('0' + c + 1));
        k += ':' + std::to_string(quiet);
        return k;
    }
    std::unordered_map<std::string, int> failed_;
};

}  // namespace c3d::test
