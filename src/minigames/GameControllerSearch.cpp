// The mirror board's drop, evaluation and the literal minimax of GameController, written step
// for step as the game defines them. They are the oracle of the fast search (AdvisorSearch.h):
// keep them literal, speed goes there.
#include <array>
#include <cassert>

#include "engine/Log.h"
#include "minigames/GameController.h"
#include "minigames/Windows.h"

namespace c3d::minigames {

int GameController::dropDisk(Board& b, int column, Mycell color) {
    for (int row = tilesY - 1; row >= 0; --row) {
        if (b.at(row, column) == Mycell::Barren) {
            b.set(row, column, color);
            return row;
        }
    }
    return -1;
}

int GameController::ScoreBoard(const Board& b) {
    // n[s + 4]: the number of windows whose cells sum to s.
    std::array<int, 9> n{};
    auto count = [&](int row, int column, int dRow, int dColumn) {
        int sum = 0;
        for (int i = 0; i < 4; ++i) sum += ValueOf(b.at(row + i * dRow, column + i * dColumn));
        ++n[static_cast<std::size_t>(sum + 4)];
    };
    for (int r = 0; r < tilesY; ++r)
        for (int c = 0; c <= tilesX - 4; ++c) count(r, c, 0, 1);
    for (int c = 0; c < tilesX; ++c)
        for (int r = 0; r <= tilesY - 4; ++r) count(r, c, 1, 0);
    for (int r = 0; r <= tilesY - 4; ++r)
        for (int c = 0; c <= tilesX - 4; ++c) count(r, c, 1, 1);
    for (int r = 3; r < tilesY; ++r)
        for (int c = 0; c <= tilesX - 4; ++c) count(r, c, -1, 1);
    auto at = [&](int s) { return n[static_cast<std::size_t>(s + 4)]; };
    if (at(-4) > 0) return yellowWins;
    if (at(4) > 0) return orangeWins;
    return at(1) + 2 * at(2) + 5 * at(3) - at(-1) - 2 * at(-2) - 5 * at(-3);
}

void GameController::abMinimax(bool maximizeOrMinimize, Mycell color, int depth, Board& b, int& move,
                               int& score) {
    abMinimax(maximizeOrMinimize, color, depth, b, move, score, maxDepth, [](int column, int s) {
        if (g_debug) engine::Log::Info(DepthLine(maxDepth, column, s));
    });
}

void GameController::abMinimax(bool maximizeOrMinimize, Mycell color, int depth, Board& b, int& move,
                               int& score, int topDepth, const std::function<void(int, int)>& onTop) {
    assert(depth >= 0 && "the search needs a depth of at least 0");
    // 1. the horizon
    if (depth == 0) {
        move = -1;
        score = ScoreBoard(b);
        return;
    }
    // 2. the win this side looks for, the starting best
    const int win = maximizeOrMinimize ? orangeWins : yellowWins;
    int best = maximizeOrMinimize ? -kNoMoveScore : kNoMoveScore;
    int bestMove = -1;
    // 3. every column in turn
    for (int c = 0; c < tilesX; ++c) {
        // a. a full column is skipped
        if (b.at(0, c) != Mycell::Barren) continue;
        const int row = dropDisk(b, c, color);
        if (row == -1) continue;
        // b. the board after the drop
        const int s = ScoreBoard(b);
        // c. a drop that wins ends the loop
        if (s == win) {
            b.set(row, c, Mycell::Barren);
            bestMove = c;
            best = win;
            break;
        }
        // d. the child, or the drop's own score at the last ply
        int d = s;
        if (depth >= 2) {
            int childMove = -1;
            int childScore = 0;
            const Mycell other = color == Mycell::Orange ? Mycell::Yellow : Mycell::Orange;
            abMinimax(!maximizeOrMinimize, other, depth - 1, b, childMove, childScore, topDepth, onTop);
            d = childScore;
        }
        // e. the disk comes out again
        b.set(row, c, Mycell::Barren);
        // f. a won line counts for less the further away it is
        if (d == orangeWins || d == yellowWins) d -= depth * ValueOf(color);
        // g. the top's per-column line
        if (depth == topDepth && onTop) onTop(c, d);
        // h. ties go to the later column
        if (maximizeOrMinimize ? d >= best : d <= best) {
            best = d;
            bestMove = c;
        }
    }
    // 4. the results
    move = bestMove;
    score = best;
}

}  // namespace c3d::minigames
