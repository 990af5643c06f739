// The online scene's edge cases in one headless engine, with no second device: commands that
// reach a device where no server runs, state updates arriving on a client, and the matchmaking
// answers the device must get right (several rooms listed, an answer without a match, ending a
// match from the device that joined it).
#include <chrono>
#include <thread>

#include "ModeFixture.h"
#include "ServiceFixture.h"
#include "board/Board.h"
#include "net/MatchmakingClient.h"
#include "net/Wire.h"
#include "online/MyMatchmaking.h"
#include "online/MyNetworkManager.h"
#include "online/NetworkManager.h"
#include "online/NetworkMatch.h"
#include "online/SyncingVars.h"
#include "online/SyncingVarsState.h"
#include "scenes/OnlineScene.h"

namespace c3d::test {
namespace {

// Each test loads the online scene with no peer and calls the entry points that the network or the
// matchmaker would normally reach, then reads the outcome from three places: the captured log, the
// board, and the static turn and side values. Player objects are added by hand, and command or
// state bytes are written and read back in memory, so no connection is needed. Only the last test
// runs a real matchmaking service, inside the same process. The log is drained by reading it, so a
// test empties it just before the step it checks and reads it once afterwards.
class OnlineEdgeCases : public ModeFixture {
protected:
    // The sink is added before the scene loads, so lines logged while it starts are captured too.
    // The side is static and outlives an engine, so it is cleared here and again in TearDown to
    // keep one test's colour out of the next.
    void SetUp() override {
        ModeFixture::SetUp();
        online::MyNetworkManager::MyPlayerColor.reset();
        log = std::make_shared<engine::CaptureSink>();
        engine::Log::AddSink(log);
        Load(19, "Online", [this](engine::Scene& s) { built = scenes::BuildOnlineScene(s, 0); });
        Frames(2);
    }
    // The sink leaves the global log before the fixture is taken down, so teardown lines are not
    // captured.
    void TearDown() override {
        engine::Log::RemoveSink(log.get());
        ModeFixture::TearDown();
        online::MyNetworkManager::MyPlayerColor.reset();
    }
    // A player object outside any session: neither server nor client, as on a device where
    // networking has not started (or has shut down).
    online::SyncingVars& Unconnected() {
        // Every call adds another object to the same scene; a test that loops over cases keeps the
        // earlier ones, and all of them share one board. The frame runs before the caller reads
        // b_Board.
        auto& vars = scene().CreateObject("LonePlayer").AddComponent<online::SyncingVars>();
        Frames(1);
        return vars;
    }
    // Draining empties the sink: a bare call discards what came before, and a result checked more
    // than once must be kept in a variable, because a second call would not return the same lines.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : log->drain()) out.push_back(l.text);
        return out;
    }
    // Matches a whole line, so looking for "3" is not satisfied by a longer line that contains a
    // 3.
    static bool Has(const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    // rfind from position 0 can match only at the very start of the line.
    static bool HasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    std::shared_ptr<engine::CaptureSink> log;
    scenes::OnlineScene built;
};

// --- commands where no server runs ---------------------------------------------------------------

struct CommandCase {
    const char* name;
    std::uint32_t id;
    void (*invoke)(net::NetObject&, net::NetReader&);
    // Chooses the payload: a position when true, a colour string when false. It must agree with
    // what invoke reads from the bytes.
    bool vectorArgument;
};

TEST_F(OnlineEdgeCases, ACommandArrivingWhereNoServerRunsIsRefusedAndChangesNothing) {
    const CommandCase cases[] = {
        {"CmdSetnet_activePawnPosition", online::SyncingVars::kCmdCmdSetnet_activePawnPosition,
         &online::SyncingVars::InvokeCmdCmdSetnet_activePawnPosition, true},
        {"CmdSetnet_clickedQuadPosition", online::SyncingVars::kCmdCmdSetnet_clickedQuadPosition,
         &online::SyncingVars::InvokeCmdCmdSetnet_clickedQuadPosition, true},
        {"CmdSetPlayerColour", online::SyncingVars::kCmdCmdSetPlayerColour,
         &online::SyncingVars::InvokeCmdCmdSetPlayerColour, false},
    };
    online::SyncingVars& vars = Unconnected();
    ASSERT_NE(vars.b_Board, nullptr);
    // The turn starts on White and the colour command carries "Black", so a command that ran after
    // all would show in the checks below.
    Game::s_player = "White";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::NetWriter w;
        // A white man stands on (2, 2) in the opening position, so a selection that did run would
        // have a piece to pick.
        if (c.vectorArgument) w.WriteVector3(glm::vec3(2.0f, 0.0f, 2.0f));
        else w.WriteString("Black");
        net::NetReader r(w.bytes());
        Lines();
        c.invoke(vars, r);
        const auto lines = Lines();
        EXPECT_TRUE(Has(lines, std::string("Command ") + c.name + " called on client.")) << "one line says why";
        EXPECT_EQ(vars.waitingCommands(), 0u) << "nothing waits to run";
        EXPECT_EQ(vars.b_Board->GetActivePawn(), nullptr);
        EXPECT_EQ(vars.s_playerColor, "White");
        EXPECT_EQ(Game::s_player, "White");
    }
    // Sending one from where no client runs is refused too, and nothing is played locally.
    vars.CallCmdSetPlayerColour("Black");
    // The two refusals are worded differently: an arriving command logs "called on client.", a
    // sent one "called on server.", although this object is neither.
    vars.CallCmdSetnet_activePawnPosition(glm::vec3(2.0f, 0.0f, 2.0f));
    const auto lines = Lines();
    EXPECT_TRUE(Has(lines, "Command function CmdSetPlayerColour called on server."));
    EXPECT_TRUE(Has(lines, "Command function CmdSetnet_activePawnPosition called on server."));
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_EQ(vars.b_Board->GetActivePawn(), nullptr);
}

// --- state updates on a client -------------------------------------------------------------------

TEST_F(OnlineEdgeCases, AWholeUpdateIsStoredWithoutRunningAHandlerWhileAChangeRunsIt) {
    struct Case {
        const char* name;
        bool whole;
        bool handlerRuns;
    };
    for (const Case c : {Case{"whole state", true, false}, Case{"change of side", false, true}}) {
        SCOPED_TRACE(c.name);
        online::SyncingVars& vars = Unconnected();
        Game::s_player = "White";
        net::NetWriter w;
        const online::SyncingVarsValues values{"Black", glm::vec3(3.0f, 0.0f, 3.0f), glm::vec3(2.0f, 0.0f, 2.0f)};
        // The same flag picks the writer here and the reading mode in OnDeserialize, so the bytes
        // and the way they are read agree.
        if (c.whole) online::WriteWholeState(w, values);
        else ASSERT_TRUE(online::WriteChange(w, online::kBitPlayerColor, values));
        net::NetReader r(w.bytes());
        Lines();
        ASSERT_TRUE(vars.OnDeserialize(r, c.whole));
        const auto lines = Lines();
        EXPECT_EQ(vars.s_playerColor, "Black") << "the value is stored either way";
        EXPECT_EQ(HasPrefix(lines, "hookkolor"), c.handlerRuns);
        // From White, the change of side leaves both s_playerColor and the turn at Black, while
        // the whole state leaves s_playerColor at Black and the turn still at White.
        EXPECT_EQ(Game::s_player, c.handlerRuns ? "Black" : "White") << "only the handler moves the turn";
        // The change was written with the colour bit alone, so only the whole state carries the
        // two positions.
        if (c.whole) {
            EXPECT_EQ(vars.net_clickedQuadPosition, values.clickedQuad);
            EXPECT_EQ(vars.net_activePawnPosition, values.activePawn);
        }
        EXPECT_EQ(vars.b_Board->GetActivePawn(), nullptr) << "no selection from a stored value";
    }
}

TEST_F(OnlineEdgeCases, TheHostsSelectionAndTargetBitsChangeNothingOnTheClient) {
    struct Case {
        const char* name;
        std::uint32_t bits;
    };
    for (const Case c : {Case{"bit 2 (target)", online::kBitClickedQuad}, Case{"bit 4 (selection)", online::kBitActivePawn},
                         Case{"bits 2 and 4", online::kBitClickedQuad | online::kBitActivePawn}}) {
        SCOPED_TRACE(c.name);
        online::SyncingVars& vars = Unconnected();
        Game::s_player = "White";
        // The piece is kept by pointer, so the later check needs the very same object on (2, 2),
        // not just any piece there. The cases share this board, so each one also relies on the one
        // before having moved nothing.
        engine::GameObject* before22 = PieceOn(2, 2);
        ASSERT_NE(before22, nullptr);
        const glm::vec3 clickBefore = vars.b_Board->GetClickQuad();
        net::NetWriter w;
        // A white man at (2, 2) and its marker at (3, 3): legal on the host's board.
        const online::SyncingVarsValues values{"White", glm::vec3(3.0f, 0.0f, 3.0f), glm::vec3(2.0f, 0.0f, 2.0f)};
        ASSERT_TRUE(online::WriteChange(w, c.bits, values));
        net::NetReader r(w.bytes());
        ASSERT_TRUE(vars.OnDeserialize(r, false));
        // Time passes before the checks, so that a move started by the update would have begun to
        // show on the board.
        Advance(1.0);
        EXPECT_EQ(vars.b_Board->GetActivePawn(), nullptr) << "no piece selected";
        EXPECT_EQ(vars.b_Board->GetClickQuad(), clickBefore) << "no target set";
        EXPECT_EQ(PieceOn(2, 2), before22) << "no piece moved";
        EXPECT_EQ(PieceOn(3, 3), nullptr);
        EXPECT_EQ(Game::s_player, "White");
    }
}

// --- matchmaking ---------------------------------------------------------------------------------

TEST_F(OnlineEdgeCases, ACreateAnswerWithoutAMatchFails) {
    // With port 0 the system picks a free port, so a host started by mistake could not be hidden
    // by a port already in use.
    built.manager->networkPort = 0;
    // The answer reports success but holds no match, and it is handed straight to the callback
    // without any service. Success alone must not start a host.
    built.matchmaking->OnInternetMatchCreate(true, "", std::nullopt);
    const auto lines = Lines();
    EXPECT_TRUE(Has(lines, "Create match failed"));
    EXPECT_FALSE(Has(lines, "Create match succeeded"));
    EXPECT_FALSE(built.manager->isHosting()) << "no host starts without a match";
    EXPECT_FALSE(built.manager->matchInfo);
    EXPECT_FALSE(built.matchmaking->TakeFailure().empty()) << "the player is told";
}

TEST_F(OnlineEdgeCases, EndingTheMatchDoesNothingOnTheDeviceThatJoined) {
    struct Case {
        const char* side;
        bool ends;
    };
    for (const Case c : {Case{"Black", false}, Case{"White", true}}) {
        SCOPED_TRACE(c.side);
        online::MyNetworkManager::MyPlayerColor = c.side;
        // The turn starts on Black because ending the match sets it to White; starting on White
        // would make both outcomes look alike.
        Game::s_player = "Black";
        Lines();
        built.matchmaking->DestroyMatch();
        // At least 40 ms of frames and pauses: time for White's ending to finish, and for a wrong
        // ending on Black's side to show itself.
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto lines = Lines();
        EXPECT_EQ(Has(lines, "Koniec meczu"), c.ends);
        EXPECT_EQ(Game::s_player, c.ends ? "White" : "Black") << "the board is reset only when the match ends";
    }
}

TEST_F(OnlineEdgeCases, SeveralListedMatchesJoinTheLastListed) {
    matchmaker::test::RunningService svc(matchmaker::test::MakeStore("memory"), {});
    net::MatchmakingClient hosts(svc.address());
    int created = 0;
    // The three rooms share one name, so the port is what tells them apart when the joined one is
    // checked. The numbers are only data given to the service; the test starts no host on them.
    for (int port : {9101, 9102, 9103}) {
        hosts.CreateMatch(online::MyMatchmaking::kRandomRoom, 2, true, "", port,
                          [&](bool ok, const std::string& info, const auto&) {
                              EXPECT_TRUE(ok) << info;
                              ++created;
                          });
        // One at a time: the service lists the oldest first.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Port 9101 waits for the first answer, 9102 for the second, 9103 for the third. A timeout
        // leaves the loop silently and is caught by the count check after it.
        while (created < port - 9100 && std::chrono::steady_clock::now() < until) {
            hosts.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ASSERT_EQ(created, 3);

    built.manager->matchmakerAddress = svc.address();
    built.manager->StartMatchMaker();
    built.manager->matchMaker->serviceAddress = svc.address();  // the scene started with none
    built.matchmaking->FindInternetMatch();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!built.manager->matchInfo && std::chrono::steady_clock::now() < until) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(built.manager->matchInfo) << "joined a match";
    EXPECT_EQ(built.manager->networkPort, 9103) << "the last listed (newest) room";
    EXPECT_EQ(online::MyNetworkManager::MyPlayerColor, "Black");
    const auto lines = Lines();
    // The number of rooms listed is logged as a line of its own.
    EXPECT_TRUE(Has(lines, "3"));
    EXPECT_FALSE(Has(lines, "No matches in requested room!"));
    // Joining started a client towards a port where this test hosts nothing, so it is stopped, and
    // given two frames, before the service and then the scene go away.
    built.manager->StopClient();
    Frames(2);
}

}  // namespace
}  // namespace c3d::test
