// Starting placement, the grid and the square convention, and what the board shows at creation.
#include "BoardFixture.h"
#include "engine/Camera.h"
#include "engine/Platform.h"
#include "engine/Ui.h"

namespace c3d::test {
namespace {

using SetupTest = BoardFixture;

// A square is in play when column and row are both even or both odd, as (1,1) is and (1,2) is not.
// That gives four squares a row, so rows 0 to 2 hold White's twelve men, rows 5 to 7 hold Black's,
// and the two rows between are empty.
TEST_F(SetupTest, StandardStartFillsTheGridWithTwelveMenASide) {
    Load("Local", std::nullopt);
    Frames(1);
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            engine::GameObject* cell = At(c, r);
            const bool playing = (c % 2) == (r % 2);
            if (playing && r <= 2) {
                ASSERT_NE(cell, nullptr) << c << "," << r;
                EXPECT_EQ(cell->name(), "WhitePawn");
                EXPECT_EQ(cell->tag(), "WhitePawn");
                EXPECT_FLOAT_EQ(cell->transform().position().y, 0.35f);
            } else if (playing && r >= 5) {
                ASSERT_NE(cell, nullptr) << c << "," << r;
                EXPECT_EQ(cell->name(), "BlackPawn");
                EXPECT_EQ(cell->tag(), "BlackPawn");
            } else {
                EXPECT_EQ(cell, nullptr) << c << "," << r;
            }
        }
    }
    EXPECT_EQ(board().NoOfWhitePawns.size(), 12u);
    EXPECT_EQ(board().NoOfBlackPawns.size(), 12u);
    EXPECT_EQ(board().ScoreWhiteText->text, "0");
    EXPECT_EQ(board().SCoreBlackText->text, "0");
    EXPECT_EQ(board().GetBoardSize(), 8);
    // The inactive templates are never counted as pieces.
    EXPECT_EQ(scene().FindGameObjectsWithTag("WhitePawn").size(), 12u);
    EXPECT_FALSE(parts.board->WinPanel->activeSelf());
    EXPECT_EQ(engine.platform().sleepTimeout(), engine::kSleepNever);
}

TEST_F(SetupTest, EveryPieceCarriesTheEightTriggersAndStates) {
    Start("w@0,0 BQ@3,3");
    for (engine::GameObject* piece : {At(0, 0), At(3, 3)}) {
        auto* animator = piece->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        // Each direction in the table has a step and a capture, both with a trigger and a state.
        // Looping over the table means a direction added there is checked here as well.
        for (const auto& d : Animations::kDirections) {
            EXPECT_TRUE(animator->HasTrigger(d.stepTrigger)) << d.stepTrigger;
            EXPECT_TRUE(animator->HasTrigger(d.captureTrigger)) << d.captureTrigger;
            EXPECT_TRUE(animator->HasState(d.stepState)) << d.stepState;
            EXPECT_TRUE(animator->HasState(d.captureState)) << d.captureState;
        }
    }
    // The tag gives the side and the name gives the kind. A black queen is therefore found by
    // every search for "BlackPawn", and only its name sets it apart from a man.
    EXPECT_EQ(At(3, 3)->name(), "BlackQueen");
    EXPECT_EQ(At(3, 3)->tag(), "BlackPawn");
}

// A piece exactly halfway between squares goes to the even one: 2.5 becomes 2 and 3.5 becomes 4.
// The height plays no part, as the case at 9.0 shows.
TEST_F(SetupTest, WorldPositionsRoundHalfToEvenOntoSquares) {
    Start("w@1,1 w@5,1 b@7,7 w@0,6 b@6,0");
    struct Case { glm::vec3 position; Square expected; };
    const Case cases[] = {
        {{2.97f, 0.35f, 4.02f}, {3, 4}},
        {{2.5f, 0.35f, 2.0f}, {2, 2}},
        {{3.5f, 0.35f, 6.0f}, {4, 6}},
        {{0.49f, 9.0f, 7.49f}, {0, 7}},
    };
    for (const Case& c : cases) {
        engine::GameObject* piece = At(1, 1) ? At(1, 1) : nullptr;
        ASSERT_NE(piece, nullptr);
        piece->transform().setPosition(c.position);
        // Moving a transform does not touch the grid. The grid is rebuilt from the positions only
        // by this call.
        board().FillArrayg_pawns();
        EXPECT_EQ(At(c.expected.column, c.expected.row), piece)
            << c.position.x << "," << c.position.z;
        // Putting the man back and refilling the grid lets the next case find it on (1,1) again.
        piece->transform().setPosition({1.0f, 0.35f, 1.0f});
        board().FillArrayg_pawns();
    }
}

// Two pieces can round to the same square, but a cell holds only one, so the black piece takes it
// whatever was there. A piece that rounds to a square outside 0 to 7 gets no cell.
TEST_F(SetupTest, BlackPieceWinsASharedSquareAndOffBoardPiecesAreLeftOut) {
    Start("w@2,2 b@4,4 w@6,6");
    engine::GameObject* black = At(4, 4);
    // 2.2 and 1.8 both round to 2, which puts this man on the white man's square.
    black->transform().setPosition({2.2f, 0.35f, 1.8f});
    engine::GameObject* stray = At(6, 6);
    stray->transform().setPosition({8.6f, 0.35f, -0.7f});  // rounds to (9, -1): no square
    board().FillArrayg_pawns();
    EXPECT_EQ(At(2, 2), black);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) EXPECT_NE(At(c, r), stray);
    // A highlight or capture check from that position does not reach the grid either.
    board().SetActivePawn(stray);
    // The selection and the capture search both start from the piece's own position, so they have
    // to check the range before they use it as a grid index.
    game().CheckActivePawn();
    EXPECT_TRUE(Markers().empty());
    board().FindBeating(stray->transform().position(), "Black", "WhitePawn");
    EXPECT_FALSE(board().b_kill);
}

TEST_F(SetupTest, NameAndWinCountLabelsComeFromTheStore) {
    engine.settings().SetString("p1", "Ala");
    engine.settings().SetString("p2", "Olek");
    engine.settings().SetInt("wonCount", 7);
    Load("AI", std::string("w@0,0 b@7,7"));
    EXPECT_EQ(board().displayWtext->text, "Ala");
    EXPECT_EQ(board().displayBtext->text, "Olek");
    EXPECT_EQ(board().WinCountText->text, "7");

    // With the keys gone, the names fall back to empty text and the count to 0. The scene is
    // loaded again so that the labels are filled from the emptied store.
    engine.settings().DeleteAll();
    Load("AI", std::string("w@0,0 b@7,7"));
    EXPECT_EQ(board().displayWtext->text, "");
    EXPECT_EQ(board().displayBtext->text, "");
    EXPECT_EQ(board().WinCountText->text, "0");
}

// The side sizes are counted from the pieces actually placed, not fixed at twelve. A win is
// reached by taking all of them, so a challenge with three black men ends at the third capture.
TEST_F(SetupTest, ChallengeCountsComeFromThePiecesAtTheFirstFrame) {
    Start("w@0,0 w@2,0 w@4,0 w@6,0 w@1,1 b@1,7 b@3,7 b@5,7", "Level1");
    EXPECT_EQ(board().NoOfWhitePawns.size(), 5u);
    EXPECT_EQ(board().NoOfBlackPawns.size(), 3u);
}

// Goes the way of a tap in reverse: a world point is projected to the screen, and the ray back
// through that pixel must hit the object it came from.
TEST_F(SetupTest, CameraRayThroughAPieceAndAMarkerPicksThem) {
    Start("w@2,2 b@5,5");
    engine::Camera* cam = engine.mainCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().tag(), "MainCamera");
    // White's side: White's rows appear lower on the screen than Black's.
    EXPECT_LT(cam->WorldToScreenPoint({3.5f, 0.0f, 0.0f}).y, cam->WorldToScreenPoint({3.5f, 0.0f, 7.0f}).y);

    const glm::vec3 screen = cam->WorldToScreenPoint(At(2, 2)->transform().position());
    auto hit = engine.Raycast(cam->ScreenPointToRay({screen.x, screen.y}), 500.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, At(2, 2));

    Select(2, 2);
    // Square (3,3) is empty, so the nearest thing on this ray has to be the marker. A marker that
    // rays pass through could not be tapped.
    const glm::vec3 markerScreen = cam->WorldToScreenPoint(MarkerPoint(3, 3));
    auto markerHit = engine.Raycast(cam->ScreenPointToRay({markerScreen.x, markerScreen.y}), 500.0f);
    ASSERT_TRUE(markerHit.has_value());
    EXPECT_EQ(markerHit->object->tag(), "Quad");
    EXPECT_EQ(SquareOf(markerHit->object->transform().position()), (Square{3, 3}));
}

}  // namespace
}  // namespace c3d::test
