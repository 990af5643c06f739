#pragma once
// The four-in-a-row minimax as a request and a result, in two forms with the same output:
//   LiteralSearch  the game's abMinimax (GameController), every column at every level: the oracle
//   FastAdvisor    exact alpha-beta over incrementally kept window sums, with a transposition
//                  table and threads over the top columns
// For every board, side and depth both give the same top lines (each top column's score, in
// column order, up to the first column that wins at once), the same move and the same score.
//
// Why alpha-beta is exact here: a node's score is the score of the first column that wins at
// once (exactly ±1000000) when there is one; otherwise the best of its children's scores, where
// a child's exact ±1000000 is moved by depth × colour. That move never yields exactly
// ±1000000 again, so below the top only the "wins at once" nodes produce those two values, and
// they do so exactly: every other score is an ordinary minimax value that bounds may prune.
// Ties only choose among equal scores, and only the top's choice is reported, so the top keeps
// the literal loop (later column wins a tie) over exact scores.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "minigames/MirrorBoard.h"

namespace c3d::minigames {

// Whether searches may use threads: the browser build has none, so everything searches on the
// caller's thread there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHaveSearchThreads = false;
#else
inline constexpr bool kHaveSearchThreads = true;
#endif

struct SearchRequest {
    MirrorBoard board;
    bool maximize = true;
    Mycell colour = Mycell::Orange;  // the colour the side at the top drops: Orange or Yellow
    int depth = 7;                   // plies; 0 (or less) only evaluates the board
};

// A top column and its score: the advisor's "Depth: N, placing on: column, score: score" line.
struct TopLine {
    int column = 0;
    int score = 0;
    friend bool operator==(const TopLine&, const TopLine&) = default;
};

struct AdvisorResult {
    std::vector<TopLine> top;  // in the order the literal search writes them
    int move = -1;
    int score = 0;
    std::uint64_t nodes = 0;  // positions the search visited (informational)
    bool cancelled = false;   // the search was abandoned: nothing above is meaningful
};

// The literal search (GameController::abMinimax) on a copy of the request's board.
[[nodiscard]] AdvisorResult LiteralSearch(const SearchRequest& request);

class FastAdvisor {
public:
    // Table entries (rounded down to a power of two); 16 bytes each.
    static constexpr std::size_t kDefaultTableEntries = std::size_t{1} << 19;

    explicit FastAdvisor(std::size_t tableEntries = kDefaultTableEntries);
    ~FastAdvisor();
    FastAdvisor(const FastAdvisor&) = delete;
    FastAdvisor& operator=(const FastAdvisor&) = delete;

    // threads: how many threads share the top columns (1: this thread only). When `cancel`
    // becomes true the search stops soon and returns with `cancelled` set. One search at a
    // time per advisor; the table carries over between searches (its scores stay exact).
    [[nodiscard]] AdvisorResult Search(const SearchRequest& request, int threads = 1,
                                       const std::atomic<bool>* cancel = nullptr);
    void ClearTable();
    [[nodiscard]] std::size_t TableBytes() const;

    class Table;

private:
    std::unique_ptr<Table> table_;
};

}  // namespace c3d::minigames
