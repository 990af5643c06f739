// The game for two people on one device, driven by taps through the scene "Local".
#include <algorithm>

#include "engine/Animator.h"
#include "board/PieceAnimator.h"
#include "modes/PlayerLocal1vs1.h"
#include "scenes/SceneSlots.h"
#include "ModeFixture.h"

namespace c3d::test {
namespace {

// Plays the two-person game with simulated taps and checks the turn, the markers, the camera, the
// turn coin and the end panels. A tap is taken in one frame and acted on in the next; the side to
// move then changes at once, while the pieces are still moving. A change of side also sets the
// class-wide isAnimating for half a second, and taps are dropped during that time. So most tests
// let the opening flight pass with Advance(2.5), and call Settle before tapping for the other
// side.
class PlayerLocal1vs1Test : public ModeFixture {
protected:
    void LoadLocal(std::optional<std::string> pieces = std::nullopt) {
        scenes::PlaySceneOptions options = pieces ? Pieces(*pieces) : scenes::PlaySceneOptions{};
        // Registering the slot again replaces its builder, so a test can call this twice to leave
        // a scene and enter a new one. Player names must be in the settings before the call.
        Load(scenes::kLocal, std::string(scenes::kLocalName),
             [this, options](engine::Scene& s) { parts = scenes::BuildLocalScene(s, options); });
        // Loading runs no frame, so one is run here to give the scene its first update.
        Frames(1);
    }
    PlayerLocal1vs1& controller() { return *parts.controller; }
    Board& board() { return *parts.play.board; }
    // TakePlayedStates hands out the states played since the last call and forgets them, so tests
    // call it once beforehand to drop what the opening played.
    engine::Animator& cameraAnimator() { return *parts.play.camera->GetComponent<engine::Animator>(); }
    engine::ClipPlayer& coin() { return *parts.turnCoin->GetComponent<engine::ClipPlayer>(); }
    bool T1() { return parts.play.whiteTurn->activeInHierarchy(); }
    bool T2() { return parts.play.blackTurn->activeInHierarchy(); }
    // Waits until the move animation has put every piece on its square.
    void Settle() { Advance(1.5); }

    scenes::LocalScene parts;
};

TEST_F(PlayerLocal1vs1Test, CameraFliesDownHalfASecondAfterTheStart) {
    LoadLocal();
    (void)cameraAnimator().TakePlayedStates();
    // The load used one frame of 0.02 s, so this ends at about 0.47 s, just before the half
    // second; the next 0.1 s passes it.
    Advance(0.45);
    EXPECT_TRUE(cameraAnimator().TakePlayedStates().empty());
    Advance(0.1);
    EXPECT_EQ(cameraAnimator().TakePlayedStates(), std::vector<std::string>{"GoFullDown"});
    const glm::vec3 high = parts.play.camera->transform().position();
    Advance(2.0);
    EXPECT_LT(parts.play.camera->transform().position().y, high.y) << "the camera comes down to the board";
}

TEST_F(PlayerLocal1vs1Test, AMoveBeforeTheFlyDownLeavesTheCameraOnTheSideToMove) {
    LoadLocal();
    (void)cameraAnimator().TakePlayedStates();
    // Selecting and moving take four frames, 0.08 s, so the turn passes well before the flight is
    // due.
    TapPiece(2, 2);
    Press(MarkerPoint(3, 3));
    engine->Frame(kFrame);
    ASSERT_EQ(Game::s_player, "Black");
    Advance(3.0);
    // Three seconds are far past the half second, so a list without GoFullDown shows that the
    // waiting flight was given up and did not pull the camera away from Black.
    EXPECT_EQ(cameraAnimator().TakePlayedStates(), std::vector<std::string>{"ChangeToBlack"});
    EXPECT_EQ(cameraAnimator().currentStateName(), "ChangeToBlack");
}

TEST_F(PlayerLocal1vs1Test, AMoveThatPassesTheTurnTurnsTheCameraAndBlocksTapsForHalfASecond) {
    LoadLocal();
    Advance(2.5);  // the opening flight is over
    (void)cameraAnimator().TakePlayedStates();
    // Entries from the opening are dropped so that the counts below belong to this move alone.
    log->clear();

    TapPiece(2, 2);
    Press(MarkerPoint(3, 3));
    // The tap has been taken but not acted on, so it is still White's turn until the next frame's
    // physics step.
    ASSERT_EQ(Game::s_player, "White");
    engine->Frame(kFrame);  // the physics step of this frame moves; update sees the new side
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_FALSE(T1());
    EXPECT_TRUE(T2());
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(log->count("CORUTINE"), 1u);
    EXPECT_TRUE(PlayerLocal1vs1::isAnimating);
    EXPECT_EQ(controller().oldColor, "Black");
    EXPECT_EQ(cameraAnimator().TakePlayedStates(), std::vector<std::string>{"ChangeToBlack"});

    Settle();
    EXPECT_FALSE(PlayerLocal1vs1::isAnimating);
    // Rows run along z from 0 to 7, so a z above 7 is beyond Black's edge, and a forward direction
    // with negative z looks back towards White.
    EXPECT_GT(parts.play.camera->transform().position().z, 7.0f) << "the camera looks from Black's side";
    EXPECT_LT(parts.play.camera->transform().forward().z, 0.0f);
    EXPECT_EQ(log->count("CORUTINE"), 1u) << "one change of side starts one sequence";

    // The turn clip has played forward, at half speed, from its start.
    EXPECT_EQ(coin().lastPlayed(), PlayerLocal1vs1::kTurnClip);
    EXPECT_FLOAT_EQ(coin().state(PlayerLocal1vs1::kTurnClip)->speed, 0.5f);

    // Black's move passes back: the camera turns to White, the clip plays backward.
    TapPiece(5, 5);
    // Without a marker the next tap would hit nothing, and the failure would show up only later as
    // a wrong turn.
    ASSERT_FALSE(Markers().empty());
    TapMarker(4, 4);
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_TRUE(T1());
    EXPECT_FALSE(T2());
    Frames(1);
    EXPECT_EQ(cameraAnimator().TakePlayedStates(), std::vector<std::string>{"ChangeToWhite"});
    // The clip's speed is read only after the change of side has had its half second.
    Advance(0.6);
    EXPECT_FLOAT_EQ(coin().state(PlayerLocal1vs1::kTurnClip)->speed, -0.5f);
    Settle();
    EXPECT_LT(parts.play.camera->transform().position().z, 0.0f) << "back on White's side";
    EXPECT_GT(parts.play.camera->transform().forward().z, 0.0f);
}

TEST_F(PlayerLocal1vs1Test, TapsDuringTheChangeOfSideAreIgnored) {
    LoadLocal();
    Advance(2.5);
    TapPiece(2, 2);
    TapMarker(3, 3);
    ASSERT_TRUE(PlayerLocal1vs1::isAnimating);
    // 0.1 s and 0.4 s into the change: a black piece is tapped, nothing is selected.
    Advance(0.1);
    TapPiece(5, 5);
    // The tap must not select the black man, even though it is already Black's turn.
    EXPECT_NE(board().GetActivePawn(), PieceOn(5, 5));
    EXPECT_TRUE(Markers().empty());
    Advance(0.2);
    TapPiece(5, 5);
    EXPECT_TRUE(Markers().empty());
    // The waits and the two taps add up to 0.1 + 0.04 + 0.2 + 0.04 + 0.2 = 0.58 s, just over the
    // half second.
    Advance(0.2);
    ASSERT_FALSE(PlayerLocal1vs1::isAnimating);
    // The same tap as before now selects the man, so only the moment made the earlier ones fail.
    TapPiece(5, 5);
    EXPECT_EQ(board().GetActivePawn(), PieceOn(5, 5));
    EXPECT_FALSE(Markers().empty());
}

TEST_F(PlayerLocal1vs1Test, TapsOfTheSideNotToMoveAndOfEmptySpaceChangeNothing) {
    LoadLocal();
    Advance(2.5);
    TapPiece(2, 2);
    engine::GameObject* selected = board().GetActivePawn();
    ASSERT_NE(selected, nullptr);
    const auto markers = Markers();
    TapPiece(5, 5);  // Black's piece on White's turn
    EXPECT_EQ(board().GetActivePawn(), selected);
    EXPECT_EQ(Markers().size(), markers.size());
    Tap({3.5f, 30.0f, 3.5f});  // nothing there (high above the board, towards the sky)
    EXPECT_EQ(board().GetActivePawn(), selected);
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_FALSE(controller().s_temp.has_value());
}

TEST_F(PlayerLocal1vs1Test, ContinuedCaptureKeepsTheSideIndicatorsAndCamera) {
    // White jumps (3,3) to land on (4,4), then (5,5) to land on (6,6). From there (7,7) cannot be
    // jumped, as the landing would be off the board, so the chain ends and the turn passes.
    LoadLocal("w@2,2 b@3,3 b@5,5 b@0,6 b@7,7");
    Advance(2.5);
    (void)cameraAnimator().TakePlayedStates();
    log->clear();
    TapPiece(2, 2);
    TapMarker(4, 4);
    // The captured man leaves the board as the move is made, not when the jump lands.
    EXPECT_EQ(PieceOn(3, 3), nullptr);
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_TRUE(T1());
    EXPECT_FALSE(T2());
    EXPECT_TRUE(Markers().empty()) << "no markers while the man is in the air";
    // A tap on the man in mid-air is not taken: it would read the square it is flying over.
    TapPiece(3, 3);
    EXPECT_TRUE(Markers().empty());

    // As soon as the jump has landed, the man is selected and its next jump is marked.
    int frames = 0;
    // The limit of 100 frames, 2 s of game time, ends the wait if the markers never come.
    while (Markers().empty() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(static_cast<float>(frames) * kFrame, kCaptureClipLength + 0.1f) << "the selection waits for the jump only";
    engine::GameObject* man = PieceOn(4, 4);
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(board().GetActivePawn(), man);
    std::vector<Square> markers = Markers();
    // The man on (4,4) jumps (5,5), so the square to mark is (6,6), two further in both
    // directions.
    EXPECT_NE(std::find(markers.begin(), markers.end(), Square{6, 6}), markers.end());
    Settle();
    // The side has not changed, so neither the turn sequence nor a camera state may have started.
    EXPECT_EQ(log->count("CORUTINE"), 0u);
    EXPECT_TRUE(cameraAnimator().TakePlayedStates().empty());
    EXPECT_FALSE(PlayerLocal1vs1::isAnimating);

    TapMarker(6, 6);  // one tap: the man is already selected
    EXPECT_EQ(PieceOn(5, 5), nullptr);
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_FALSE(board().A_Kill());
    EXPECT_FALSE(T1());
    EXPECT_TRUE(T2());
    Settle();
    EXPECT_NE(PieceOn(6, 6), nullptr);
}

TEST_F(PlayerLocal1vs1Test, APlainStepInAKeptTurnPassesTheTurnEvenNextToAPieceItCouldJump) {
    // White may go on from (4,4) after (2,2)x(4,4); the man on (6,0) steps to (7,1) instead,
    // next to (6,2) which it could jump. Only a capture by the moved piece keeps the turn.
    LoadLocal("w@2,2 b@3,3 b@5,5 w@6,0 b@6,2 b@0,6");
    Advance(2.5);
    TapPiece(2, 2);
    TapMarker(4, 4);
    ASSERT_EQ(Game::s_player, "White");
    Settle();
    // The man on (4,4) may go on but does not have to: another man can be chosen. From (7,1) the
    // jump over (6,2) would land on the empty (5,3), so a capture really is open when the turn
    // passes.
    TapPiece(6, 0);
    TapMarker(7, 1);
    EXPECT_EQ(Game::s_player, "Black") << "a plain step never keeps the turn";
    EXPECT_FALSE(board().A_Kill());
    EXPECT_FALSE(T1());
    EXPECT_TRUE(T2());
}

TEST_F(PlayerLocal1vs1Test, FifteenMovesEachWithoutACaptureEndInADraw) {
    engine->settings().SetString("p1", "Ala");
    LoadLocal();
    Advance(2.5);
    // Both sides shuffle one man forth and back: (2,2)-(3,3) for White, (5,5)-(4,4) for Black.
    const Square white[2] = {{2, 2}, {3, 3}};
    const Square black[2] = {{5, 5}, {4, 4}};
    // Fifteen moves for each side make 30 single moves, with White on the even numbers.
    for (int move = 0; move < 2 * QuietMoves::kMovesEachSide; ++move) {
        // This is checked before each move, so a draw declared one move early is caught as well.
        ASSERT_FALSE(board().GameOver()) << "over after only " << move << " moves";
        const bool whiteMoves = move % 2 == 0;
        const Square* squares = whiteMoves ? white : black;
        // Moves 0 and 1 go out from index 0, moves 2 and 3 come back from index 1, and so on. With
        // both men out, White on (3,3) could take (4,4) and land on (5,5); the capture is not
        // compulsory, so the step back counts as quiet.
        const int there = (move / 2) % 2;
        ASSERT_EQ(Game::s_player, whiteMoves ? "White" : "Black");
        TapPiece(squares[there].column, squares[there].row);
        TapMarker(squares[1 - there].column, squares[1 - there].row);
        // The next tap is for the other side and would be dropped while the change is still
        // running.
        Settle();
    }
    EXPECT_TRUE(board().GameOver());
    EXPECT_EQ(TextOf("DrawResult"), "Draw");
    EXPECT_EQ(TextOf("EndReason"), "15 moves each without a capture");
    EXPECT_EQ(TextOf("ResultWhite"), "Draw");
    EXPECT_EQ(TextOf("WinWhiteName"), "Ala");
    EXPECT_EQ(TextOf("TurnPanel"), "(hidden)");
    const auto layout = SideLayout("WhitePawn");
    TapPiece(2, 2);
    TapMarker(3, 3);
    EXPECT_EQ(SideLayout("WhitePawn"), layout) << "a finished game takes no more moves";
}

TEST_F(PlayerLocal1vs1Test, ASideLeftWithoutAMoveLosesAndThePanelNamesTheWinner) {
    engine->settings().SetString("p1", "Ala");
    // Black's only man stands in the corner: its one neighbour (6,6) is occupied, and so is (5,5),
    // where a jump over it would land. White's step from (0,0) leaves both in place and hands
    // Black the turn.
    LoadLocal("w@0,0 w@6,6 w@5,5 b@7,7");
    Advance(2.5);
    TapPiece(0, 0);
    TapMarker(1, 1);
    EXPECT_TRUE(board().GameOver());
    EXPECT_EQ(TextOf("LevelComplete"), "Ala wins");
    EXPECT_EQ(TextOf("EndReason"), "Black has no move left");
    EXPECT_EQ(TextOf("ResultBlack"), "Looser");
}

TEST_F(PlayerLocal1vs1Test, TheSideToMoveResignsAndTheOtherWins) {
    LoadLocal();
    Advance(2.5);
    // White moves first so that it is Black's turn: the side to move is the one that resigns,
    // whichever player taps.
    TapPiece(2, 2);
    TapMarker(3, 3);
    Settle();
    ASSERT_EQ(Game::s_player, "Black");
    TapWidget("Resign");
    TapWidget("Resign");
    EXPECT_TRUE(board().GameOver());
    EXPECT_EQ(TextOf("LevelComplete"), "White wins") << "no names saved: the colour";
    EXPECT_EQ(TextOf("EndReason"), "Black resigned");
}

TEST_F(PlayerLocal1vs1Test, RestartMidGameStartsAgainWithTheSideThatBegan) {
    LoadLocal();
    Advance(2.5);
    TapPiece(2, 2);
    TapMarker(3, 3);
    Settle();
    ASSERT_EQ(Game::s_player, "Black");
    TapWidget("Restart");
    TapWidget("Restart");
    Frames(1);
    // The side to move is class-wide and outlives the scene, so without being set back the new
    // game would begin with Black.
    EXPECT_EQ(Game::s_player, "White") << "the new game is not Black's to begin";
    EXPECT_NE(PieceOn(2, 2), nullptr);
    EXPECT_EQ(PieceOn(3, 3), nullptr);
    EXPECT_TRUE(T1());
    EXPECT_FALSE(board().GameOver());
}

TEST_F(PlayerLocal1vs1Test, BlacksContinuedCaptureWorksTheSameWay) {
    // Black jumps (4,4) to (3,3), then (2,2) to (1,1). The man on (0,0) cannot be jumped from
    // there, since the landing is off the board, so the turn passes.
    LoadLocal("w@0,0 b@5,5 w@4,4 w@2,2 w@7,1");
    Advance(2.5);
    Game::s_player = "Black";  // as the side-choice screen would set it
    Advance(1.0);              // the camera turns to Black
    TapPiece(5, 5);
    TapMarker(3, 3);
    EXPECT_EQ(PieceOn(4, 4), nullptr);
    EXPECT_EQ(Game::s_player, "Black") << "from (3,3) Black can jump (2,2) as well";
    Settle();
    EXPECT_EQ(board().GetActivePawn(), PieceOn(3, 3)) << "the man that goes on is selected for Black too";
    TapPiece(3, 3);  // tapping it again changes nothing
    TapMarker(1, 1);
    EXPECT_EQ(PieceOn(2, 2), nullptr);
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_TRUE(T1());
}

TEST_F(PlayerLocal1vs1Test, LeavingTheSceneDuringTheChangeDoesNotBlockTheNextGame) {
    LoadLocal();
    Advance(2.5);
    TapPiece(2, 2);
    TapMarker(3, 3);
    // The scene has to be left while the flag is set; once the half second is over there would be
    // nothing left to clean up.
    ASSERT_TRUE(PlayerLocal1vs1::isAnimating);
    // This outlives the scene as well, so it is put back by hand for White to start the second
    // game.
    Game::s_player = "White";
    LoadLocal();  // the scene is left and loaded again while the change was running
    // The sequence that would clear the flag ends with the old scene, so a flag left set would
    // block taps in the new game for good.
    EXPECT_FALSE(PlayerLocal1vs1::isAnimating);
    Advance(2.5);
    TapPiece(2, 2);
    EXPECT_FALSE(Markers().empty());
}

TEST_F(PlayerLocal1vs1Test, EachSidesBoxStaysOnItsSideOfTheScreenAsTheCameraTurns) {
    LoadLocal();
    // rect.y is a share of the screen's height counted from the top, so a value below 0.5 is the
    // upper half.
    auto top = [&](const char* box) { return scene().Find(box)->GetComponent<engine::Panel>()->rect.y < 0.5f; };
    auto nameTop = [&](const char* label) { return scene().Find(label)->GetComponent<engine::Text>()->rect.y < 0.5f; };
    ASSERT_TRUE(top("BlackHud"));
    ASSERT_FALSE(top("WhiteHud"));
    Advance(2.5);
    TapPiece(2, 2);
    TapMarker(3, 3);
    // There is no wait before these checks: the boxes change places with the turn, while the
    // camera is still on its way.
    EXPECT_TRUE(top("WhiteHud")) << "seen from Black's side, White sits at the far edge";
    EXPECT_FALSE(top("BlackHud"));
    EXPECT_TRUE(nameTop("WhiteName")) << "the box's content moves with it";
    EXPECT_FALSE(nameTop("BlackName"));
    Settle();
    TapPiece(5, 5);
    TapMarker(4, 4);
    EXPECT_TRUE(top("BlackHud"));
    EXPECT_FALSE(top("WhiteHud"));
}

TEST_F(PlayerLocal1vs1Test, PlayerNamesComeFromTheStore) {
    // The names are saved before the load because the labels are read as soon as the scene has
    // started; p1 is White's and p2 Black's.
    engine->settings().SetString("p1", "Ala");
    engine->settings().SetString("p2", "Ola");
    LoadLocal();
    EXPECT_EQ(scene().Find("WhiteName")->GetComponent<engine::Text>()->text, "Ala");
    EXPECT_EQ(scene().Find("BlackName")->GetComponent<engine::Text>()->text, "Ola");
}

}  // namespace
}  // namespace c3d::test
