// The capture flags: FindBeating for one piece, FindAllBeatings for the side to move, the
// turn controller's per-frame refresh and the flags' stickiness.
#include "BoardFixture.h"
#include "engine/Log.h"

namespace c3d::test {
namespace {

using CaptureFlagsTest = BoardFixture;

// Arguments and result of one FindBeating call. The color is that of the side to be captured, not
// of the moving piece, whose name goes into type.
struct BeatingCase {
    const char* why;
    const char* board;
    Square from;
    const char* color;
    const char* type;
    bool expected;
};

// A capture needs an enemy on the neighbouring diagonal square and an empty square on the board
// behind it. From (0,0) over (1,1) the landing square is (2,2); from (6,6) over (7,7) it would be
// (8,8), which does not exist.
const BeatingCase kBeatingCases[] = {
    {"white man jumps a black man", "w@0,0 b@1,1", {0, 0}, "Black", "WhitePawn", true},
    {"occupied landing square", "w@0,0 b@1,1 w@2,2", {0, 0}, "Black", "WhitePawn", false},
    {"black man captures backwards", "b@4,4 w@5,5", {4, 4}, "White", "BlackPawn", true},
    {"landing square off the board", "w@6,6 b@7,7", {6, 6}, "Black", "WhitePawn", false},
    {"queens never capture here", "WQ@0,0 b@1,1", {0, 0}, "Black", "WhiteQueen", false},
    {"own piece is no capture whatever its name", "w@0,0 WQ@1,1", {0, 0}, "Black", "WhitePawn", false},
    {"enemy queen can be captured", "w@0,0 BQ@1,1", {0, 0}, "Black", "WhitePawn", true},
    {"only the grid counts: an empty origin square still sees the capture", "w@5,5", {4, 4}, "White", "BlackPawn", true},
};

TEST_F(CaptureFlagsTest, FindBeatingSetsTheFlagOnlyForACapture) {
    for (const BeatingCase& c : kBeatingCases) {
        SCOPED_TRACE(c.why);
        Start(c.board);
        // The first frame may already have raised the flag for White, and FindBeating does not
        // lower it, so a stale true would hide a wrong result.
        board().b_kill = false;
        board().FindBeating({static_cast<float>(c.from.column), 0.26f, static_cast<float>(c.from.row)}, c.color, c.type);
        EXPECT_EQ(board().b_kill, c.expected);
    }
}

TEST_F(CaptureFlagsTest, FindBeatingUsesTheGridNotThePiecesPosition) {
    Start("w@2,2 b@5,5");
    // The grid as a move left it: the white man recorded on (4,4) while still animating there.
    board().g_pawns[4][4] = board().g_pawns[2][2];
    // The slot moves while the transform stays on (2,2), where the man has no capture. Only the
    // grid's (4,4), over (5,5) to (6,6), can raise the flag.
    board().g_pawns[2][2] = nullptr;
    board().FindBeating({4.0f, 0.26f, 4.0f}, "Black", "WhitePawn");
    EXPECT_TRUE(board().b_kill);
}

TEST_F(CaptureFlagsTest, FlagIsStickyUntilACallerClearsIt) {
    Start("w@0,0 b@1,1 b@7,7");
    EXPECT_TRUE(board().b_kill);  // White's turn: refreshed in the first frame
    board().g_pawns[1][1]->transform().setPosition({5.0f, 0.35f, 5.0f});  // no capture any more
    // Moving a transform does not change the grid; it has to be refilled before the search for
    // captures sees the new square.
    board().FillArrayg_pawns();
    board().FindAllBeatings();
    // FindAllBeatings finds nothing now, but it only ever raises the flag, so the old true
    // remains.
    EXPECT_TRUE(board().b_kill);
    Frames(3);
    EXPECT_TRUE(board().b_kill);
    game().Fixkill();
    EXPECT_FALSE(board().b_kill);
    // White's refresh keeps running in these frames, and since no capture is left the flag stays
    // down.
    Frames(2);
    EXPECT_FALSE(board().b_kill);
}

TEST_F(CaptureFlagsTest, FindAllBeatingsLooksAtTheSideToMoveOnly) {
    Start("w@0,0 b@1,1");
    // Black's man on (1,1) would have to land on (-1,-1) to take the white one.
    Game::s_player = "Black";  // Black's men have no capture here
    board().b_kill = false;
    board().FindAllBeatings();
    EXPECT_FALSE(board().b_kill);
    // A name that is neither side makes the search look at no pieces.
    Game::s_player = "Nobody";
    board().FindAllBeatings();
    EXPECT_FALSE(board().b_kill);
    Game::s_player = "White";
    board().FindAllBeatings();
    EXPECT_TRUE(board().b_kill);
}

TEST_F(CaptureFlagsTest, BlackToMoveIsRefreshedInTheFirstFrameOnly) {
    // The side is set before the scene starts because the first frame already acts on it.
    Game::s_player = "Black";
    Start("b@4,4 w@3,3");
    EXPECT_TRUE(board().b_kill);
    EXPECT_FALSE(game().temp);
    // The black man can still take (3,3), so a flag that stays down through five frames shows that
    // the refresh is not repeated for Black, unlike for White.
    board().b_kill = false;
    Frames(5);
    EXPECT_FALSE(board().b_kill);
}

TEST_F(CaptureFlagsTest, GetKillInfoSetsTheMoveCapturedFlag) {
    Start("w@0,0");
    EXPECT_FALSE(board().A_Kill());
    // Despite its name the call returns nothing used here: it sets the flag that A_Kill reads,
    // which is separate from b_kill.
    board().GetKillInfo();
    EXPECT_TRUE(board().A_Kill());
}

TEST_F(CaptureFlagsTest, DebugKeys) {
    Start("w@0,0 b@1,1");
    game().debugKeys = true;
    // No key is released until after the loop, so all of them count as held in each of the three
    // frames, which gives three log lines for "p" and for "k".
    engine::ScopedLogCapture log;
    engine.input().queueKeyDown("r");
    engine.input().queueKeyDown("k");
    engine.input().queueKeyDown("p");
    engine.input().queueKeyDown("d");
    game().SiVsSi = false;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        // The refresh sets the flag each frame, the held "r" clears it again.
        EXPECT_FALSE(board().b_kill);
    }
    EXPECT_TRUE(game().SiVsSi);
    EXPECT_EQ(log->count("player = White"), 3u);
    EXPECT_EQ(log->count("kill = True"), 3u);  // "k" is tested before "r" in the frame
    // With "r" released nothing clears the flag after White's refresh, so one frame is enough to
    // bring it back.
    engine.input().queueKeyUp("r");
    engine.input().queueKeyUp("k");
    engine.input().queueKeyUp("p");
    Frames(1);
    EXPECT_TRUE(board().b_kill);
}

TEST_F(CaptureFlagsTest, DebugKeysAreIgnoredWhenSwitchedOff) {
    Start("w@0,0 b@1,1");
    game().debugKeys = false;
    engine::ScopedLogCapture log;
    engine.input().queueKeyDown("r");
    engine.input().queueKeyDown("p");
    Frames(2);
    // The refresh raised the flag and the held "r" did not clear it.
    EXPECT_TRUE(board().b_kill);
    EXPECT_EQ(log->count("player = White"), 0u);
}

}  // namespace
}  // namespace c3d::test
