// The search's own rules, checked on both forms (literal and fast).
#include "ai/AI.h"

#include <array>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ai/Evaluation.h"
#include "ai/PositionText.h"
#include "Cells.h"
#include "engine/Random.h"

namespace c3d::ai {
namespace {

using namespace test;

// Expected values come from the engine's own static evaluation, so the tests check how the search
// combines values, not the values themselves. CountValue has to run before GetValue.
float StaticFromWhite(const Cells& cells) {
    State s(cells);
    s.CountValue(true);
    return s.GetValue();
}

// Runs each test twice, with the parameter choosing the literal (true) or fast (false) search. The
// viewer is a static shared with other tests, so it is saved before and put back after.
class Search : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saved_ = Evaluation::s_viewer;
        Evaluation::s_viewer = "White";
        ai.SetLiteralSearch(GetParam());
        // Ties are broken at random; a fixed seed makes every run draw the same sequence.
        engine::Random::Seed(7);
    }
    void TearDown() override { Evaluation::s_viewer = saved_; }

    AI ai;
    std::string saved_;
};

TEST_P(Search, DepthOneValuesEveryChildStaticallyAndPicksTheBest) {
    const Cells position = CellsWith({{22, W}, {27, W}, {9, B}, {4, B}});
    const SearchReport report = ai.Analyse(position, "White", 1);
    ASSERT_FALSE(report.children.empty());
    // Starting below any finite value lets even a negative child become the best.
    float best = -std::numeric_limits<float>::infinity();
    for (const RootChild& child : report.children) {
        EXPECT_EQ(child.value, StaticFromWhite(child.position));
        best = std::max(best, child.value);
    }
    ASSERT_TRUE(report.chosen);
    EXPECT_EQ(report.children[*report.chosen].value, best);
}

TEST_P(Search, DepthTwoTakesTheWorstReplyAndZeroWhenThereIsNone) {
    // 12-7 leaves the black man on 3 without a move (its jump over 7 lands on 11).
    const Cells position = CellsWith({{3, B}, {11, W}, {12, W}});
    const SearchReport report = ai.Analyse(position, "White", 2);
    // The man on 12 can only step to 7, while the one on 11 can go to 6 or 7, which makes three
    // children.
    ASSERT_EQ(report.children.size(), 3u);
    EXPECT_EQ(FormatMoveText(report.children[0].i_moves), "12-7");
    EXPECT_EQ(report.children[0].value, 0.0f) << "a blocked opponent is not seen as a win";
    for (std::size_t i = 1; i < report.children.size(); ++i) {
        // Black answers, so a child is worth the minimum over Black's replies. The list is
        // generated from the child's position, independently of the search.
        const auto replies = MoveGeneration::ListOfMoves(report.children[i].position, "Black");
        ASSERT_TRUE(replies);
        float worst = std::numeric_limits<float>::infinity();
        for (const State& reply : *replies) worst = std::min(worst, StaticFromWhite(reply.i_pawns1D));
        EXPECT_EQ(report.children[i].value, worst) << i;
    }
    EXPECT_NE(*report.chosen, 0u) << "the blocking move is worth less than the others";
}

TEST_P(Search, CaptureChainComesBackAsOnePairPerJump) {
    std::array<std::array<std::string, 8>, 8> grid;  // [column][row]
    grid[0][0] = "WhitePawn";                        // cell 31
    grid[1][1] = grid[3][3] = grid[5][5] = "BlackPawn";  // 27, 19, 11
    grid[6][0] = "WhitePawn";                        // 34, could step instead
    // The man goes from (0,0) over (1,1) to (2,2), over (3,3) to (4,4) and over (5,5) to (6,6).
    // Each landing square appears twice, as the end of one jump and the start of the next.
    const auto squares = ai.ControlAi(grid, "White", 3);
    ASSERT_TRUE(squares);
    EXPECT_EQ(*squares, (std::vector<glm::vec2>{{0, 0}, {2, 2}, {2, 2}, {4, 4}, {4, 4}, {6, 6}}));
    EXPECT_EQ(ai.i_boardSize, 8);
    EXPECT_EQ(ai.i_deep, 3);
    // i_deep keeps the requested depth, while i_deepNow has to be back at 0 when the call returns.
    EXPECT_EQ(ai.i_deepNow, 0);
}

TEST_P(Search, SideWithoutMoveGetsNone) {
    // With no white man on the board there is no move to return, yet i_deep still takes the
    // requested 6.
    EXPECT_FALSE(ai.ControlAi(CellsWith({{30, WQ}, {4, B}}), "White", 6));
    EXPECT_EQ(ai.i_deepNow, 0);
    EXPECT_EQ(ai.i_deep, 6);
}

TEST_P(Search, TiesGoToLaterChildrenByHalves) {
    // Depth 0 values nothing: all seven start moves tie at 0.
    const Cells start = *ParsePositionText(kStartPositionText).cells;
    constexpr int kDraws = 4000;
    std::array<int, 7> picked{};
    for (int i = 0; i < kDraws; ++i) {
        // The generator is not reseeded inside the loop, so each call makes fresh draws.
        const SearchReport report = ai.Analyse(start, "White", 0);
        ASSERT_EQ(report.children.size(), 7u);
        for (const RootChild& child : report.children) ASSERT_EQ(child.value, 0.0f);
        ++picked[*report.chosen];
    }
    // Child k (0-based, of 7) is chosen with probability 1/2^(7-k), the first with 1/64.
    for (int k = 1; k < 7; ++k) {
        // The last child, k = 6, needs one won draw: 4000 / 2 = 2000. Child 1 must win its own and
        // then survive five more: 4000 / 64 = 62.5.
        const double expected = kDraws / double(1 << (7 - k));
        // About five standard deviations plus a small margin; for 2000 expected picks that allows
        // roughly 229 either way.
        EXPECT_NEAR(picked[k], expected, 5 * std::sqrt(expected) + 5) << "child " << k;
    }
    // The first child has no draw to win, only six to survive, so it shares 1/64 with child 1 and
    // does not follow the formula above, which would give 1/128.
    EXPECT_NEAR(picked[0], kDraws / 64.0, 5 * std::sqrt(kDraws / 64.0) + 5);
}

TEST_P(Search, ViewerDecidesWhoseAdvantageIsMaximised) {
    // White to move, seen from Black: the root still maximises, now Black's advantage.
    const Cells position = CellsWith({{22, W}, {27, W}, {9, B}, {4, B}});
    const SearchReport fromWhite = ai.Analyse(position, "White", 1);
    Evaluation::s_viewer = "Black";
    const SearchReport fromBlack = ai.Analyse(position, "White", 1);
    ASSERT_EQ(fromWhite.children.size(), fromBlack.children.size());
    for (std::size_t i = 0; i < fromWhite.children.size(); ++i) {
        // Exact comparison works because changing the viewer flips only the sign.
        EXPECT_EQ(fromBlack.children[i].value, -fromWhite.children[i].value);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, Search, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Literal" : "Fast"; });

}  // namespace
}  // namespace c3d::ai
