#pragma once
// The computer opponent: given the board's grid, a side and a depth, it searches the computer's
// moves by minimax to that many plies and hands back the chosen move as (from, to) squares.
//
// Two searches give the same values: the literal minimax (MinMax / GetMax / GetMin over State
// trees: every node allocated, no pruning; the oracle), and the fast search the game uses
// (FastSearch), which only gives the root children their values. Both choose among the root
// children by the same rule: the greatest value, an exact tie going to the later child when a
// draw of engine::Random::Range(0, 100) is below 50. (The literal search also draws at every
// tied choice below the root, so the two consume different numbers of draws.)
//
// Values are seen from Evaluation::s_viewer (see there). Levels are counted from the root: the
// root's children are chosen by maximum, their children by minimum, and so on, whatever side is
// to move. A node above the deepest level whose side cannot move is worth 0.
//
// One AI serves one search at a time. The fast search's tables are allocated at the first fast
// search and reused by every later one (the transposition table grows with the depth searched:
// 96 KiB at depth 6, at most 48 MiB); they go with the AI.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "ai/CompactPosition.h"
#include "ai/MoveGeneration.h"
#include "ai/State.h"

namespace c3d::ai {

class FastSearch;

// One root child: its move array (as State::i_moves), its position and its value.
struct RootChild {
    std::vector<int> i_moves;
    Cells position;
    float value = 0.0f;
};

struct SearchReport {
    std::vector<RootChild> children;  // list order
    std::optional<std::size_t> chosen;  // none when the side has no move
    std::uint64_t nodes = 0;            // nodes made (literal) or visited (fast)
};

class AI {
public:
    AI();
    ~AI();
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    int i_boardSize = 0;  // the board's size (8), copied at every request; the search ignores it
    int i_deep = 6;       // search depth in plies; replaced by every ControlAi call
    int i_deepNow = 0;    // level of the node the literal search is expanding; 0 between searches

    // Selects the literal search for ControlAi and Analyse (tests, benchmarks); the fast one is
    // the default.
    void SetLiteralSearch(bool literal) { b_literal = literal; }
    [[nodiscard]] bool LiteralSearch() const { return b_literal; }

    // The chosen move of sPlayer ("White", else Black) on the board's grid (indexed
    // [column][row]; see ConvertToInt1D for the element types) as [from 1, to 1, from 2, ...],
    // one pair per step or jump; none when the side has no move.
    template <BoardGrid Grid>
    [[nodiscard]] std::optional<std::vector<glm::vec2>> ControlAi(const Grid& gPawns,
                                                                  std::string_view sPlayer,
                                                                  int iDeep) {
        i_boardSize = static_cast<int>(gPawns.size());
        return ControlAi(ConvertToInt1D(gPawns), sPlayer, iDeep);
    }
    // The same on an already converted position.
    [[nodiscard]] std::optional<std::vector<glm::vec2>> ControlAi(const Cells& cells,
                                                                  std::string_view sPlayer,
                                                                  int iDeep);

    // The whole root of a search: every child with its value, and the chosen one.
    [[nodiscard]] SearchReport Analyse(const Cells& cells, std::string_view sPlayer, int iDeep);

    // The literal search. MinMax returns the chosen child of treeOfStates, or none when
    // sPlayer cannot move there. GetMax / GetMin choose among siblings (evaluating them first
    // when they lie on the deepest level) and return the chosen one.
    [[nodiscard]] std::optional<State> MinMax(State& treeOfStates, std::string_view sPlayer);
    MoveList::iterator GetMax(MoveList& listTemp);
    MoveList::iterator GetMin(MoveList& listTemp);

    // Memory held by the fast search's table (0 before the first fast search).
    [[nodiscard]] std::size_t TableBytes() const;

    // The compact position's operations, for the board and the modes.
    template <BoardGrid Grid>
    [[nodiscard]] static Cells ConvertToInt1D(const Grid& gPawns) {
        return c3d::ai::ConvertToInt1D(gPawns);
    }
    template <class Grid>
    [[nodiscard]] static glm::vec2 FindPawnBetween(const Grid& table, glm::vec2 v2MoveFrom,
                                                   glm::vec2 v2MoveOn) {
        return c3d::ai::FindPawnBetween(table, v2MoveFrom, v2MoveOn);
    }
    [[nodiscard]] static glm::vec2 ConvertToVector2(int iMove) {
        return c3d::ai::ConvertToVector2(iMove);
    }
    [[nodiscard]] static std::optional<std::vector<glm::vec2>> ConvertToVector2List(
        std::span<const int> iMoves) {
        return c3d::ai::ConvertToVector2List(iMoves);
    }
    [[nodiscard]] static constexpr bool InTable(int iMove) { return c3d::ai::InTable(iMove); }

private:
    // Values the children (recursing while above the deepest level), then picks one by the
    // level's rule; i_deepNow is one deeper while this runs.
    MoveList::iterator ChooseAmong(MoveList& children, std::string_view sPlayer);
    SearchReport AnalyseLiteral(const Cells& cells, std::string_view sPlayer);
    SearchReport AnalyseFast(const Cells& cells, std::string_view sPlayer);
    MoveList::iterator Choose(MoveList& listTemp, bool maximum);

    bool b_literal = false;
    std::uint64_t i_nodes = 0;  // literal nodes made in the current search
    std::unique_ptr<FastSearch> c_fast;
};

}  // namespace c3d::ai
