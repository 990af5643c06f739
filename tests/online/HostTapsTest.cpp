// The host's own taps in one headless engine (no second device): a tap on a piece and on its
// marker runs each command body on the host directly and twice ("is server"), with the result
// of one run; a device whose side is not to move takes no tap at all.
#include "ModeFixture.h"
#include "online/BoardFollower.h"
#include "online/MyNetworkManager.h"
#include "online/SyncingVars.h"
#include "scenes/OnlineScene.h"

namespace c3d::test {
namespace {

// Hosts an online game inside one engine, taps pieces and markers through the fixture, and reads
// the markers, the pieces and Game::s_player to see what each tap did. SetUp hosts before each
// test, so a test begins with this device playing White. The device's side and the side to move
// are static state, which the tests change directly to set up a case.
class OnlineHostTaps : public ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        // The side is static and would outlive the engine, so it is cleared here and again in
        // TearDown; no test inherits another's colour.
        online::MyNetworkManager::MyPlayerColor.reset();
        log = std::make_shared<engine::CaptureSink>();
        engine::Log::AddSink(log);
        Load(19, "Online", [this](engine::Scene& s) { built = scenes::BuildOnlineScene(s, 0); });
        built.manager->networkPort = 0;  // any free port
        Frames(2);
        built.manager->MyHost();
        Frames(3);
        ASSERT_TRUE(built.manager->isHosting());
        ASSERT_EQ(online::MyNetworkManager::MyPlayerColor, "White");
    }
    void TearDown() override {
        engine::Log::RemoveSink(log.get());
        ModeFixture::TearDown();
        online::MyNetworkManager::MyPlayerColor.reset();
    }
    // Compares whole lines, so a longer line that merely contains the text is not counted.
    std::size_t Count(const std::string& text) {
        std::size_t n = 0;
        for (const auto& l : log->drain()) n += l.text == text;
        return n;
    }
    std::shared_ptr<engine::CaptureSink> log;
    scenes::OnlineScene built;
};

TEST_F(OnlineHostTaps, TheHostRunsEachCommandBodyTwiceWithTheResultOfOne) {
    TapPiece(2, 2);
    EXPECT_FALSE(Markers().empty()) << "the piece is selected with its markers";
    TapMarker(3, 3);
    EXPECT_EQ(Count("is server"), 1u) << "the marker's tap runs the server branch too";
    Advance(1.0);
    EXPECT_EQ(PieceOn(2, 2), nullptr);
    ASSERT_NE(PieceOn(3, 3), nullptr) << "the man moved once, to the marker";
    EXPECT_EQ(PieceOn(3, 3)->tag(), "WhitePawn");
    EXPECT_EQ(PieceOn(4, 4), nullptr) << "not twice";
    EXPECT_EQ(Game::s_player, "Black") << "the turn passed once";
}

TEST_F(OnlineHostTaps, ADeviceWhoseSideIsNotToMoveTakesNoTap) {
    // White is still to move and (2,2) holds a white man; only the device's own side is now wrong.
    online::MyNetworkManager::MyPlayerColor = "Black";
    TapPiece(2, 2);
    EXPECT_TRUE(Markers().empty());
    online::MyNetworkManager::MyPlayerColor = "White";
    Game::s_player = "Black";
    TapPiece(1, 5);
    EXPECT_TRUE(Markers().empty()) << "Black's piece, while this device plays White";
    EXPECT_EQ(PieceOn(2, 2)->tag(), "WhitePawn");
}

TEST_F(OnlineHostTaps, AContinuedCaptureKeepsTheTurnAndPassesItOnlyAfterTheLastJump) {
    online::BoardPosition p;
    p.at(2, 2) = online::CellCode::WhiteMan;
    p.at(3, 3) = online::CellCode::BlackMan;
    p.at(5, 5) = online::CellCode::BlackMan;
    // After 2,2 to 4,4 to 6,6 this man blocks nothing that matters: jumping it would land on 8,8,
    // off the board. The chain therefore ends at 6,6 with Black still holding a piece.
    p.at(7, 7) = online::CellCode::BlackMan;
    scene().FindObjectOfType<online::BoardFollower>()->Follow(p);
    Frames(2);
    TapPiece(2, 2);
    TapMarker(4, 4);
    Advance(1.0);
    EXPECT_EQ(PieceOn(3, 3), nullptr) << "the first jump captured";
    EXPECT_EQ(Game::s_player, "White") << "no change of side after a jump that goes on";
    // The second jump needs its own selection: the man is tapped again where the first jump left
    // it.
    TapPiece(4, 4);
    TapMarker(6, 6);
    Advance(1.0);
    EXPECT_EQ(PieceOn(5, 5), nullptr) << "the second jump captured";
    EXPECT_EQ(Game::s_player, "Black") << "the side changes after the last jump";
}

}  // namespace
}  // namespace c3d::test
