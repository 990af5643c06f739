// The fast search against the literal one on positions reached by random play: every root child
// must come out with the same move, position and value, to the bit, for both sides and depths
// 1 to 5 (a few at 6).
//
// C3D_AI_DIFF_POSITIONS sets the number of positions (default 3000; 300 in sanitizer builds).
#include <bit>
#include <cstdlib>

#include <gtest/gtest.h>

#include "ai/AI.h"
#include "ai/Evaluation.h"
#include "ai/PositionText.h"
#include "ai/RandomPlayPositions.h"

namespace c3d::ai {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr std::size_t kDefaultPositions = 300;
#else
constexpr std::size_t kDefaultPositions = 3000;
#endif

std::size_t PositionCount() {
    if (const char* text = std::getenv("C3D_AI_DIFF_POSITIONS")) {
        return static_cast<std::size_t>(std::strtoul(text, nullptr, 10));
    }
    return kDefaultPositions;
}

TEST(Differential, FastSearchGivesEveryRootChildTheLiteralValue) {
    const std::string savedViewer = Evaluation::s_viewer;
    const std::vector<PlayedPosition> positions = RandomPlayPositions(PositionCount(), 20240611);
    AI literal;
    literal.SetLiteralSearch(true);
    AI fast;
    std::size_t searches = 0, queens = 0, captures = 0, noMove = 0;
    for (std::size_t n = 0; n < positions.size(); ++n) {
        const Cells& cells = positions[n].cells;
        for (int c : cells) queens += (c == Constants::WhiteQueenNumber || c == Constants::BlackQueenNumber);
        const int depth = n % 50 == 49 ? 6 : 1 + static_cast<int>(n % 5);
        for (const char* side : {"White", "Black"}) {
            // The viewer is the side to move, as the trials keep it, except every third search.
            Evaluation::s_viewer = (n % 3 == 2) ? (side[0] == 'W' ? "Black" : "White") : side;
            const SearchReport expected = literal.Analyse(cells, side, depth);
            const SearchReport actual = fast.Analyse(cells, side, depth);
            const std::string where = FormatPositionText(cells) + " " + side + " depth " +
                                      std::to_string(depth) + " viewer " + Evaluation::s_viewer;
            ++searches;
            noMove += expected.children.empty();
            ASSERT_EQ(actual.children.size(), expected.children.size()) << where;
            ASSERT_EQ(actual.chosen.has_value(), expected.chosen.has_value()) << where;
            for (std::size_t i = 0; i < expected.children.size(); ++i) {
                const RootChild& e = expected.children[i];
                const RootChild& a = actual.children[i];
                captures += e.i_moves.size() == 15;
                ASSERT_EQ(a.i_moves, e.i_moves) << where << " child " << i;
                ASSERT_EQ(a.position, e.position) << where << " child " << i;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(a.value), std::bit_cast<std::uint32_t>(e.value))
                    << where << " child " << i << ": " << a.value << " vs " << e.value;
            }
        }
    }
    Evaluation::s_viewer = savedViewer;
    // The sample must actually hold what it is meant to cover.
    EXPECT_GT(queens, positions.size() / 4);
    EXPECT_GT(captures, searches / 20);
    RecordProperty("searches", static_cast<int>(searches));
    std::printf("%zu searches, %zu positions without a move, %zu capture children, %zu queens\n",
                searches, noMove, captures, queens);
}

}  // namespace
}  // namespace c3d::ai
