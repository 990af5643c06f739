// Move animation: the trigger chosen by direction and length, and the long move's timeline.
#include "BoardFixture.h"
#include "board/Animations.h"
#include "engine/Animator.h"

namespace c3d::test {
namespace {

using AnimationTest = BoardFixture;

// One call of AnimationStart on a small board: the move's origin and target, and the animator
// states it should enter, in order. An empty list means that nothing may play.
struct TriggerCase {
    const char* why;
    const char* board;
    glm::vec3 from;
    glm::vec3 to;
    std::vector<std::string> expected;  // states entered
};

// Pieces rest at height 0.35 and markers lie at 0.26, so origin and target differ in y as they do
// in play; direction and length show in x (column) and z (row).
glm::vec3 Man(float c, float r) { return {c, 0.35f, r}; }
glm::vec3 Mark(float c, float r) { return {c, 0.26f, r}; }

// A difference of 1 in both column and row is a step, 2 in both is a jump, and the signs pick the
// direction. For example (5,5) to (3,3) is -2, -2 and enters ZabijLewoTyl. If either difference is
// 0 the move is not diagonal and no trigger fires.
const TriggerCase kTriggerCases[] = {
    {"white step right-forward", "w@2,2", Man(2, 2), Mark(3, 3), {"Wprawo"}},
    {"step left-forward", "w@2,2", Man(2, 2), Mark(1, 3), {"Wlewo"}},
    {"black step left-back", "b@5,5", Man(5, 5), Mark(4, 4), {"LewoTyl"}},
    {"step right-back", "b@5,5", Man(5, 5), Mark(6, 4), {"PrawoTyl"}},
    {"black jump left-back", "b@5,5", Man(5, 5), Mark(3, 3), {"ZabijLewoTyl"}},
    {"jump left-forward", "w@4,2", Man(4, 2), Mark(2, 4), {"ZabijWLewo"}},
    {"jump right-forward", "w@2,2", Man(2, 2), Mark(4, 4), {"ZabijWPrawo"}},
    {"jump right-back", "w@2,4", Man(2, 4), Mark(4, 2), {"ZabijPrawoTyl"}},
    {"along a column nothing plays", "w@2,2", Man(2, 2), Mark(2, 4), {}},
    {"along a row nothing plays", "w@2,2", Man(2, 2), Mark(4, 2), {}},
};

TEST_F(AnimationTest, DirectionAndLengthChooseTheTrigger) {
    for (const TriggerCase& c : kTriggerCases) {
        SCOPED_TRACE(c.why);
        // The two added men keep both colours on the board in every case.
        Start(std::string(c.board) + " b@7,7 w@0,0");
        engine::GameObject* piece = LivePieceOn(engine::RoundToInt(c.from.x), engine::RoundToInt(c.from.z));
        ASSERT_NE(piece, nullptr);
        board().SetActivePawn(piece);
        auto* animator = piece->GetComponent<engine::Animator>();
        // Taking the states also empties the record, which drops whatever was entered while the
        // scene started.
        animator->TakePlayedStates();
        // The target comes first and the origin second, the reverse of the order in TriggerCase.
        board().a_animations->AnimationStart(c.to, c.from, board().g_pawns);
        EXPECT_EQ(animator->TakePlayedStates(), c.expected);
    }
}

TEST_F(AnimationTest, EveryClipEndsOnTheTargetSquaresCentre) {
    struct Move { Square from; Square to; };
    // Four steps and four jumps, one per diagonal direction, all from (3,3).
    const Move moves[] = {{{3, 3}, {4, 4}}, {{3, 3}, {2, 4}}, {{3, 3}, {2, 2}}, {{3, 3}, {4, 2}},
                          {{3, 3}, {5, 5}}, {{3, 3}, {1, 5}}, {{3, 3}, {1, 1}}, {{3, 3}, {5, 1}}};
    for (const Move& m : moves) {
        Start("w@3,3 b@7,7 b@0,6");
        engine::GameObject* piece = At(3, 3);
        board().SetActivePawn(piece);
        // The piece is not chosen through Select here, so the square it leaves is set by hand
        // before MovePawn.
        board().usedPawn = {3.0f, 0.0f, 3.0f};
        const glm::vec3 target = MarkerPoint(m.to.column, m.to.row);
        board().MovePawn(target);
        float highest = 0.0f;
        // 30 frames of 0.02 s give 0.6 s, enough for a clip to finish; the height is sampled in
        // each frame because the peak is gone by the end.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            highest = std::max(highest, piece->transform().position().y);
        }
        const glm::vec3 p = piece->transform().position();
        EXPECT_NEAR(p.x, static_cast<float>(m.to.column), 1e-5f);
        EXPECT_NEAR(p.z, static_cast<float>(m.to.row), 1e-5f);
        EXPECT_NEAR(p.y, 0.35f, 1e-5f);
        // Every move starts in column 3, so a column distance of 2 identifies the jumps.
        const bool jump = std::abs(m.to.column - 3) == 2;
        if (jump) {
            EXPECT_GT(highest, 0.35f + 0.5f) << "a capture jump arcs over the jumped piece";
        }
    }
}

TEST_F(AnimationTest, LongMoveRunsStepsAroundTheCaptureHalfASecondApart) {
    Start("w@0,0 b@3,3 b@7,7");
    engine::GameObject* man = At(0, 0);
    engine::GameObject* victim = At(3, 3);
    board().SetActivePawn(man);
    auto* animator = man->GetComponent<engine::Animator>();
    animator->TakePlayedStates();
    const double t0 = engine.time().time;
    // The man steps to (1,1) and (2,2), jumps the black man on (3,3) to land on (4,4), then steps
    // to (5,5): four states for one long move.
    board().a_animations->AnimationStart(Man(5, 5), Man(0, 0), board().g_pawns);

    struct Seen { double at; std::string state; bool victimRemoved; };
    std::vector<Seen> seen;
    auto collect = [&] {
        // The victim's state is read in the same frame as the new animator state, which ties its
        // removal to a point of the timeline.
        for (auto& s : animator->TakePlayedStates()) seen.push_back({engine.time().time - t0, s, victim->removed()});
    };
    // Collecting before any frame runs catches a state entered directly by AnimationStart, at time
    // 0.
    collect();
    // The last step starts at 1.5 s; running on to 2.5 s would expose a fifth one.
    while (engine.time().time - t0 < 2.5) {
        Frames(1);
        collect();
    }
    ASSERT_EQ(seen.size(), 4u);
    const char* names[] = {"Wprawo", "Wprawo", "ZabijWPrawo", "Wprawo"};
    const double times[] = {0.0, 0.5, 1.0, 1.5};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].state, names[i]);
        // States are seen only between frames, so a start may be noticed up to one frame late.
        EXPECT_NEAR(seen[i].at, times[i], kFrame + 1e-6) << names[i];
    }
    EXPECT_FALSE(seen[1].victimRemoved);
    EXPECT_TRUE(seen[2].victimRemoved);
    // Neither scored nor cleared from the grid, but no longer a piece on the board.
    EXPECT_EQ(board().whiteScore, 0);
    // The grid slot still points to the removed object, while PieceAt reports the square as empty.
    // Code that reads g_pawns directly must allow for this.
    EXPECT_EQ(At(3, 3), victim);
    EXPECT_EQ(PieceAt(board().g_pawns, {3, 3}), nullptr);
    const glm::vec3 p = man->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
}

TEST_F(AnimationTest, LongMoveWithNothingBetweenPlaysNothing) {
    Start("w@0,0 b@7,7");
    board().SetActivePawn(At(0, 0));
    auto* animator = At(0, 0)->GetComponent<engine::Animator>();
    animator->TakePlayedStates();
    board().a_animations->AnimationStart(Man(5, 5), Man(0, 0), board().g_pawns);
    // The wait covers the whole timeline of a long move, so a delayed step would be noticed too.
    Advance(2.5);
    EXPECT_TRUE(animator->TakePlayedStates().empty());
}

}  // namespace
}  // namespace c3d::test
