// Carrying out moves: the animated move, the unanimated move with its path lines, and the
// computer's move list.
#include "BoardFixture.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Visuals.h"

namespace c3d::test {
namespace {

using MoveTest = BoardFixture;

// Turns a square into the world point where an unanimated move puts a piece: column on x, row on
// z. The path lines use the same height, so one helper serves both.
glm::vec3 Point(int c, int r) { return {static_cast<float>(c), Board::kPlacedHeight, static_cast<float>(r)}; }

// The exact comparison works because the points are built from whole squares and one shared height
// constant. A line with both ends at the origin counts as cleared, which is how the tests below
// recognise a path that is gone.
void ExpectSegment(const engine::LineRenderer* line, glm::vec3 from, glm::vec3 to) {
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPosition(0), from);
    EXPECT_EQ(line->GetPosition(1), to);
}

// An animated move has two parts. The grid and the sound change inside MovePawn, while the
// transform follows only as frames advance the clip. Code that needs the current square of a
// moving piece must therefore read the grid, not the transform.
TEST_F(MoveTest, StepUpdatesTheGridAtOnceAndTheClipCarriesThePiece) {
    Start("w@2,2 b@7,7");
    engine::GameObject* man = At(2, 2);
    Select(2, 2);
    board().MovePawn(MarkerPoint(3, 3));
    EXPECT_EQ(At(3, 3), man);
    EXPECT_EQ(At(2, 2), nullptr);
    EXPECT_FALSE(board().a_kill);
    EXPECT_EQ(board().whiteScore, 0);
    EXPECT_EQ(SoundsPlayed("move"), 1u);
    EXPECT_EQ(man->transform().position(), glm::vec3(2.0f, 0.35f, 2.0f));  // not yet moved
    // From (2,2) to (3,3) is one column and one row up. That direction selects this step state,
    // and a jump the same way has a state of its own.
    EXPECT_EQ(man->GetComponent<engine::Animator>()->TakePlayedStates(), std::vector<std::string>{"Wprawo"});
    Advance(0.5);
    const glm::vec3 p = man->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.35f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
}

// The jump from (2,2) to (4,4) passes over (3,3), and the piece there leaves the scene and the
// grid within the call. The second black man on (7,7) keeps this from being the winning capture.
TEST_F(MoveTest, JumpRemovesAndCountsTheCapturedPiece) {
    Start("w@2,2 b@3,3 b@7,7");
    engine::GameObject* man = At(2, 2);
    engine::GameObject* victim = At(3, 3);
    engine::ScopedLogCapture log;
    Select(2, 2);
    board().MovePawn(MarkerPoint(4, 4));
    EXPECT_TRUE(victim->removed());
    EXPECT_EQ(scene().FindGameObjectsWithTag("BlackPawn").size(), 1u);
    EXPECT_EQ(At(3, 3), nullptr);
    EXPECT_EQ(At(4, 4), man);
    EXPECT_EQ(board().whiteScore, 1);
    EXPECT_EQ(board().ScoreWhiteText->text, "1");
    // The log line is written with the count before this capture is added, so it says 0 while the
    // score and its label already say 1.
    EXPECT_TRUE(log->contains("WhiteSCore = 0"));
    EXPECT_TRUE(board().a_kill);
    EXPECT_FALSE(board().once);  // one of two black pieces taken
    EXPECT_EQ(man->GetComponent<engine::Animator>()->TakePlayedStates(), std::vector<std::string>{"ZabijWPrawo"});
    Advance(0.6);
    EXPECT_NEAR(man->transform().position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(man->transform().position().z, 4.0f, 1e-5f);
}

// The length of the move alone does not make a capture: the square between must hold a piece. Here
// (3,3) is empty, so the man still lands on (4,4), but no score is added and the kill flag stays
// false.
TEST_F(MoveTest, JumpOverAnEmptySquareCapturesNothing) {
    Start("w@2,2 b@7,7");
    Select(2, 2);
    board().MovePawn(MarkerPoint(4, 4));
    EXPECT_FALSE(board().a_kill);
    EXPECT_EQ(board().whiteScore, 0);
    EXPECT_EQ(At(4, 4)->name(), "WhitePawn");
}

// One capture against one black piece at the start ends the game. The win is declared in the
// middle of the move, and the grid update and the sound must still follow, or the winning man
// would be left on its old square.
TEST_F(MoveTest, LastBlackPieceCapturedDeclaresWhiteAndTheMoveCompletes) {
    Start("w@2,2 b@3,3");
    engine::GameObject* man = At(2, 2);
    engine::ScopedLogCapture log;
    Select(2, 2);
    board().MovePawn(MarkerPoint(4, 4));
    EXPECT_TRUE(board().once);
    EXPECT_TRUE(log->contains("Green Win"));
    EXPECT_EQ(At(4, 4), man);
    EXPECT_EQ(SoundsPlayed("move"), 1u);
}

// Without animation the piece stands on its new square when the call returns, and a line shows
// where it came from. The checks at 0.9 and 1.05 seconds lie on either side of the one-second
// limit. The white man on (0,0) keeps White in the game after the capture.
TEST_F(MoveTest, UnanimatedBlackCaptureDrawsThePathForOneSecond) {
    Start("b@5,5 w@4,4 w@0,0");
    engine::GameObject* black = At(5, 5);
    engine::GameObject* white = At(4, 4);
    engine::ScopedLogCapture log;
    board().MovePawnWithoutAnimation({5.0f, 5.0f}, {3.0f, 3.0f});
    EXPECT_TRUE(white->removed());
    EXPECT_EQ(At(4, 4), nullptr);
    EXPECT_EQ(board().blackScore, 1);
    EXPECT_EQ(board().SCoreBlackText->text, "1");
    EXPECT_TRUE(log->contains("BlackSCore = 0"));
    EXPECT_TRUE(log->contains("(5.0, 5.0) (3.0, 3.0)"));
    EXPECT_TRUE(board().a_kill);
    EXPECT_EQ(black->transform().position(), Point(3, 3));
    EXPECT_EQ(At(3, 3), black);
    EXPECT_EQ(At(5, 5), nullptr);
    // This counts the path segments drawn so far, so the next black segment goes to the second
    // line.
    EXPECT_EQ(board().blint, 1);
    EXPECT_EQ(SoundsPlayed("move"), 1u);
    ExpectSegment(board().lineRenderer1, Point(5, 5), Point(3, 3));
    Advance(0.9);
    ExpectSegment(board().lineRenderer1, Point(5, 5), Point(3, 3));
    Advance(0.15);
    ExpectSegment(board().lineRenderer1, glm::vec3(0.0f), glm::vec3(0.0f));
}

// The list is flat: elements are read two at a time as from and to, so a chain repeats each
// landing square as the next start. Here (5,5) to (3,3) takes (4,4), then (3,3) to (1,1) takes
// (2,2), giving two points and two segments.
TEST_F(MoveTest, AiMoveChainDrawsOnePathAndClearsIt) {
    Start("b@5,5 w@4,4 w@2,2 w@0,6");
    board().AiMove(std::vector<glm::vec2>{{5, 5}, {3, 3}, {3, 3}, {1, 1}});
    EXPECT_EQ(board().blackScore, 2);
    EXPECT_EQ(At(1, 1)->name(), "BlackPawn");
    EXPECT_EQ(At(4, 4), nullptr);
    EXPECT_EQ(At(2, 2), nullptr);
    EXPECT_EQ(board().blint, 2);
    ExpectSegment(board().lineRenderer1, Point(5, 5), Point(3, 3));
    ExpectSegment(board().lineRenderer2, Point(3, 3), Point(1, 1));
    Advance(1.05);
    // The third line was not used by this chain, but it must read as cleared too.
    for (auto* line : {board().lineRenderer1, board().lineRenderer2, board().lineRenderer3})
        ExpectSegment(line, glm::vec3(0.0f), glm::vec3(0.0f));
}

TEST_F(MoveTest, ThePathGoesWhenTheManAtItsEndIsCapturedAtOnce) {
    // The computer's chain ends on (1,1); White jumps that man before the second is over.
    Start("b@5,5 w@4,4 w@2,2 w@0,0 w@7,7");
    board().AiMove(std::vector<glm::vec2>{{5, 5}, {3, 3}, {3, 3}, {1, 1}});
    ExpectSegment(board().lineRenderer2, Point(3, 3), Point(1, 1));
    // White's jump from (0,0) to (2,2) passes over (1,1), the end of the path. No time has been
    // advanced, so the lines are blank because of this capture and not because the second ran out.
    board().MovePawnWithoutAnimation({0.0f, 0.0f}, {2.0f, 2.0f});
    ASSERT_EQ(At(1, 1), nullptr);
    for (auto* line : {board().lineRenderer1, board().lineRenderer2, board().lineRenderer3})
        ExpectSegment(line, glm::vec3(0.0f), glm::vec3(0.0f));
}

// The counterpart of the test above: the captured man on (6,2) is not the one at the end of the
// path on (3,3). The line has to stay, since it still explains where the computer's man came from.
TEST_F(MoveTest, ThePathStaysWhenAnotherPieceIsCaptured) {
    Start("b@5,5 w@4,4 b@6,2 w@7,1 w@0,0");
    board().AiMove(std::vector<glm::vec2>{{5, 5}, {3, 3}});
    board().MovePawnWithoutAnimation({7.0f, 1.0f}, {5.0f, 3.0f});  // White jumps (6,2)
    ASSERT_EQ(At(6, 2), nullptr);
    ExpectSegment(board().lineRenderer1, Point(5, 5), Point(3, 3));
}

// The last jump changes direction: (3,3) to (5,1) passes over (4,2). Each pair takes the next line
// in turn, so three jumps use all three, and the segments join end to end.
TEST_F(MoveTest, ThreeJumpChainFillsAllThreeSegments) {
    Start("b@7,7 w@6,6 w@4,4 w@4,2 w@0,0");
    board().AiMove(std::vector<glm::vec2>{{7, 7}, {5, 5}, {5, 5}, {3, 3}, {3, 3}, {5, 1}});
    EXPECT_EQ(board().blint, 3);
    ExpectSegment(board().lineRenderer1, Point(7, 7), Point(5, 5));
    ExpectSegment(board().lineRenderer2, Point(5, 5), Point(3, 3));
    ExpectSegment(board().lineRenderer3, Point(3, 3), Point(5, 1));
}

// Three elements make one full pair and a start without an end. The pair is played, the leftover
// (7,5) is ignored and its man stays put. A missing list and an empty one play nothing, so the
// sound count remains 1.
TEST_F(MoveTest, AiMoveWithAnOddElementPlaysOnlyThePairs) {
    Start("b@5,5 b@7,5 w@0,0");
    board().AiMove(std::vector<glm::vec2>{{5, 5}, {4, 4}, {7, 5}});
    EXPECT_EQ(At(4, 4)->name(), "BlackPawn");
    EXPECT_EQ(At(7, 5)->name(), "BlackPawn");
    EXPECT_EQ(SoundsPlayed("move"), 1u);
    board().AiMove(std::nullopt);
    board().AiMove(std::vector<glm::vec2>{});
    EXPECT_EQ(SoundsPlayed("move"), 1u);
}

// White's move sets the segment count back to 0, so Black's next path begins again at the first
// line. Without the reset, the move from (7,7) would be drawn as a second segment of the old path.
TEST_F(MoveTest, WhiteUnanimatedMoveResetsThePathCount) {
    Start("b@5,5 b@7,7 w@4,4 w@0,0");
    board().MovePawnWithoutAnimation({5.0f, 5.0f}, {3.0f, 3.0f});
    EXPECT_EQ(board().blint, 1);
    board().MovePawnWithoutAnimation({0.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_EQ(board().blint, 0);
    EXPECT_EQ(At(1, 1)->transform().position(), Point(1, 1));
    board().MovePawnWithoutAnimation({7.0f, 7.0f}, {6.0f, 6.0f});
    EXPECT_EQ(board().blint, 1);
    ExpectSegment(board().lineRenderer1, Point(7, 7), Point(6, 6));
}

// Both squares must lie within 0 to 7 and the origin must hold a piece. These are checked before
// anything changes, so a refused move leaves the grid, the sound and the path count as they were.
TEST_F(MoveTest, UnanimatedMovesOffTheBoardOrFromAnEmptySquareDoNothing) {
    Start("b@5,5 w@0,0");
    board().MovePawnWithoutAnimation({4.0f, 4.0f}, {3.0f, 3.0f});   // empty origin
    board().MovePawnWithoutAnimation({5.0f, 5.0f}, {8.0f, 8.0f});   // outside
    board().MovePawnWithoutAnimation({-1.0f, 0.0f}, {0.0f, 1.0f});  // outside
    EXPECT_EQ(SoundsPlayed("move"), 0u);
    EXPECT_EQ(At(5, 5)->name(), "BlackPawn");
    EXPECT_EQ(board().blint, 0);
}

}  // namespace
}  // namespace c3d::test
