// The client's board following the host's, in one engine, fed the host's boards in the orders a
// loaded machine delivers them: the client's own move must never come back as the host's, and
// both boards end on the same position.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "online/BoardFollower.h"
#include "online/BoardPosition.h"
#include "online/MyNetworkManager.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace c3d::online {
namespace {

class FollowerOnClient : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll(engine.registry());
        ASSERT_TRUE(engine.LoadSceneNow(scenes::kOnline));
        for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
        follower = engine.scene().FindObjectOfType<BoardFollower>();
        board = engine.scene().Find("StartPoint")->GetComponent<Board>();
        ASSERT_NE(follower, nullptr);
        ASSERT_NE(board, nullptr);
        MyNetworkManager::MyPlayerColor = "Black";
        start = follower->Capture();
    }
    void TearDown() override {
        MyNetworkManager::MyPlayerColor.reset();
        Game::s_player = "White";
    }

    // The host's board after `move` was played on `before`.
    static BoardPosition HostAfter(const BoardPosition& before, PlayedMove move, const char* sideToMove) {
        auto after = AfterMove(before, move);
        EXPECT_TRUE(after.has_value());
        BoardPosition p = after.value_or(before);
        p.lastMove = move;
        p.sideToMove = sideToMove;
        return p;
    }
    // This device playing a move on its own board, as its player object's move does.
    void PlayHere(PlayedMove m) {
        engine::GameObject* piece = PieceAt(board->G_Pawns(), {m.fromColumn, m.fromRow});
        ASSERT_NE(piece, nullptr);
        board->SetActivePawn(piece);
        board->usedPawn = {static_cast<float>(m.fromColumn), 0.0f, static_cast<float>(m.fromRow)};
        board->MovePawn({static_cast<float>(m.toColumn), Board::kMarkerHeight, static_cast<float>(m.toRow)});
    }
    // The pieces as they stand once every move has played out (the grid rebuilt from them).
    BoardPosition Standing() {
        for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
        board->FillArrayg_pawns();
        return follower->Capture();
    }
    int LinesStartingWith(const std::string& prefix) {
        const auto lines = log->lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
            return l.text.rfind(prefix, 0) == 0;
        }));
    }

    engine::Engine engine;
    engine::ScopedLogCapture log;
    BoardFollower* follower = nullptr;
    Board* board = nullptr;
    BoardPosition start;
    const PlayedMove blackStep{1, 5, 0, 4};
    const PlayedMove whiteStep{0, 2, 1, 3};
};

TEST_F(FollowerOnClient, HostBoardWithOwnMoveArrivingBeforeThatMovePlaysIsKeptBackNotReplayed) {
    // The tap went out as commands; the host replayed it and its board came back before this
    // device's next physics step played the move here.
    Game::s_player = "Black";
    const BoardPosition host = HostAfter(start, blackStep, "White");
    follower->LocalTapTaken();
    follower->Follow(host);
    EXPECT_TRUE(follower->keepsBoardBack());
    EXPECT_TRUE(follower->Capture().SamePieces(start));  // nothing played for it

    PlayHere(blackStep);
    follower->LocalTapPlayed();
    EXPECT_FALSE(follower->keepsBoardBack());

    EXPECT_EQ(LinesStartingWith("Host move"), 0);
    EXPECT_EQ(LinesStartingWith("Board placed whole"), 0);
    EXPECT_TRUE(Standing().SamePieces(host));
}

TEST_F(FollowerOnClient, OwnSideMoveMissingHereIsPlacedWholeNeverPlayedAsTheHosts) {
    const BoardPosition host = HostAfter(start, blackStep, "White");
    follower->Follow(host);
    EXPECT_EQ(LinesStartingWith("Host move"), 0);
    EXPECT_EQ(LinesStartingWith("Board placed whole"), 1);
    EXPECT_TRUE(Standing().SamePieces(host));
}

TEST_F(FollowerOnClient, HostMoveIsPlayedHereAndItsEchoOfOwnMoveChangesNothing) {
    const BoardPosition afterWhite = HostAfter(start, whiteStep, "Black");
    follower->Follow(afterWhite);
    EXPECT_EQ(LinesStartingWith("Host move 0,2 -> 1,3"), 1);
    ASSERT_TRUE(Standing().SamePieces(afterWhite));

    PlayHere(blackStep);
    follower->Follow(HostAfter(afterWhite, blackStep, "White"));  // the usual order: played first
    EXPECT_EQ(LinesStartingWith("Host move"), 1);
    EXPECT_EQ(LinesStartingWith("Board placed whole"), 0);
    EXPECT_TRUE(Standing().SamePieces(HostAfter(afterWhite, blackStep, "White")));
}

TEST_F(FollowerOnClient, KeptBackBoardIsFollowedOnceNoLocalTapWaitsAnyMore) {
    // The tap's player object went (a lost connection) before its physics step: the next frame
    // lets the host's board through.
    const BoardPosition afterWhite = HostAfter(start, whiteStep, "Black");
    follower->LocalTapTaken();
    follower->Follow(afterWhite);
    EXPECT_TRUE(follower->keepsBoardBack());
    engine.Frame(0.02f);
    EXPECT_FALSE(follower->keepsBoardBack());
    EXPECT_EQ(LinesStartingWith("Host move 0,2 -> 1,3"), 1);
    EXPECT_TRUE(Standing().SamePieces(afterWhite));
}

}  // namespace
}  // namespace c3d::online
