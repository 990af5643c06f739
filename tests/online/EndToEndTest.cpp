// Whole games between two headless games on loopback: through the matchmaker's random room "1"
// (the first device creates it, the second joins), through a named room, through two matchmaker
// instances sharing one Redis, and through local-network discovery with no matchmaker. After
// every move both boards must hold the position the game says; a continued capture keeps the
// turn on both (otherwise the same side's next taps are refused and the other device waits in
// vain); leaving ends the match on both with the log lines of each role.
#include <unistd.h>

#include "GameScript.h"
#include "TwoDevices.h"

namespace c3d::test {
namespace {

using testsupport::FreePort;
using testsupport::PrivateRedis;

constexpr int kWaitFrames = 60000;  // at least a minute: a guard against hangs, never a timing

const Game& TheGame() {
    static const Game game = PlayComputerGame(1, 1, 1);
    return game;
}

std::string Wait(const std::string& text) { return "wait-log " + std::to_string(kWaitFrames) + " " + text + "\n"; }

int StartMatchmaker(ChildProcess& p, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {MATCHMAKER_BINARY, "--port", "0", "--bind", "127.0.0.1"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (!p.Start(argv)) return 0;
    const auto line = p.WaitFor("listening on", 30.0);
    return line ? std::stoi(line->substr(line->rfind(':') + 1)) : 0;
}

// How a device gets into the match, and how it leaves.
struct Ways {
    std::string hostIn;
    std::string clientIn;
    std::vector<std::string> hostOptions;
    std::vector<std::string> clientOptions;
    bool hostLeaves = true;
    // The host binds a free port itself (port 0) and tells it by its broadcast: no other run
    // can take the port between the test's choice and the bind.
    bool hostPicksPort = false;
};

class OnlineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        const Game& g = TheGame();
        ASSERT_TRUE(g.whiteWon || g.blackWon) << "the scripted game must end";
        ASSERT_TRUE(std::any_of(g.moves.begin(), g.moves.end(), [](const GameMove& m) { return m.keepsTurn; }))
            << "the scripted game must hold a continued capture";
    }

    // Plays TheGame() between two devices; checks the boards and the exits.
    void PlayWholeGame(const Ways& ways) {
        const Game& game = TheGame();
        std::string host = "frames 3\n" + ways.hostIn + Wait("Host started at: *") + "dump Ready\n" +
                           Wait("Black joined") + PlayScript(game, true, kWaitFrames, dir.path.string());
        std::string client = "frames 3\n" + ways.clientIn + Wait("Client conected at: *") +
                             PlayScript(game, false, kWaitFrames, dir.path.string());
        if (ways.hostLeaves) {
            host += "seconds 2\ntap-object LeaveButton\n" + Wait("Koniec meczu") +
                    "frames 3\nexpect-text OnlineNotice You ended the game\n";
            client += Wait("Klient drop") + "frames 3\nexpect-text OnlineNotice The host ended the game\n";
        } else {
            client += "seconds 2\ntap-object LeaveButton\n" + Wait("Klient drop") +
                      "frames 3\nexpect-text OnlineNotice You left the game\n";
            host += Wait("Koniec meczu") + "frames 3\nexpect-text OnlineNotice Black left the game\n";
        }
        Device white(dir.path, "host"), black(dir.path, "client");
        std::vector<std::string> hostOptions = ways.hostOptions;
        hostOptions.insert(hostOptions.end(),
                           {"--online-port", ways.hostPicksPort ? "0" : std::to_string(FreePort(SOCK_DGRAM))});
        std::vector<std::string> clientOptions = ways.clientOptions;
        clientOptions.insert(clientOptions.end(), {"--online-port", std::to_string(FreePort(SOCK_DGRAM))});
        white.Start(host, hostOptions);
        // The second device looks for a game only once the first one hosts.
        ASSERT_TRUE(white.WaitForFirstDump()) << white.Report();
        black.Start(client, clientOptions);
        ASSERT_TRUE(FinishAll({&white, &black}, 240.0,
                              [&](std::size_t n) { return BothDumpedFile(dir.path.string(), n); })) << white.Report() << black.Report();
        const auto whiteCode = white.exitCode();
        const auto blackCode = black.exitCode();
        ASSERT_EQ(whiteCode, 0) << white.Report() << black.Report();
        ASSERT_EQ(blackCode, 0) << black.Report() << white.Report();

        const auto hostBoards = white.Boards();
        const auto clientBoards = black.Boards();
        ASSERT_EQ(hostBoards.size(), game.layouts.size());
        ASSERT_EQ(clientBoards.size(), game.layouts.size());
        for (std::size_t i = 0; i < game.layouts.size(); ++i) {
            ASSERT_EQ(hostBoards[i], game.layouts[i]) << "the host's board after move " << i + 1;
            ASSERT_EQ(clientBoards[i], game.layouts[i]) << "the client's board after move " << i + 1;
        }
        for (Device* d : {&white, &black}) EXPECT_TRUE(d->Logged("Green Win")) << "both boards see the end";
        EXPECT_FALSE(black.Logged("Board placed whole")) << "the client followed every move by playing it";
        hostLog = white.LogLines();
        clientLog = black.LogLines();
    }

    bool HostLogged(const std::string& text) const {
        return std::find(hostLog.begin(), hostLog.end(), text) != hostLog.end();
    }
    bool ClientLogged(const std::string& text) const {
        return std::find(clientLog.begin(), clientLog.end(), text) != clientLog.end();
    }

    TempDir dir{"online-e2e"};
    std::vector<std::string> hostLog, clientLog;
};

TEST_F(OnlineEndToEnd, AGameInTheRandomRoomThroughTheMatchmaker) {
    ChildProcess matchmaker;
    const int port = StartMatchmaker(matchmaker);
    ASSERT_NE(port, 0) << matchmaker.Output();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    Ways ways;
    ways.hostIn = ways.clientIn = "tap-object RandomGameButton\n";
    ways.hostOptions = ways.clientOptions = {"--matchmaker", address};
    PlayWholeGame(ways);
    EXPECT_TRUE(HostLogged("0")) << "the first device lists an empty room";
    EXPECT_TRUE(HostLogged("No matches in requested room!"));
    EXPECT_TRUE(HostLogged("Create match succeeded"));
    EXPECT_TRUE(HostLogged("Koniec meczu"));
    EXPECT_TRUE(ClientLogged("1")) << "the second device lists the room";
    EXPECT_TRUE(ClientLogged("Klient drop"));
    EXPECT_TRUE(matchmaker.WaitFor("DELETE /matches/1 200", 30.0)) << "the host ended the room at the service";
}

TEST_F(OnlineEndToEnd, AGameInANamedRoomWhichTheJoinerLeaves) {
    ChildProcess matchmaker;
    const int port = StartMatchmaker(matchmaker);
    ASSERT_NE(port, 0) << matchmaker.Output();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    Ways ways;
    ways.hostIn = ways.clientIn = "type serverName Ania's room\ntap-object FriendGameButton\n";
    ways.hostOptions = ways.clientOptions = {"--matchmaker", address};
    ways.hostLeaves = false;
    PlayWholeGame(ways);
    EXPECT_TRUE(HostLogged("Ania's room"));
    EXPECT_TRUE(HostLogged("Did not find room with such name, creating your own"));
    EXPECT_TRUE(ClientLogged("Klient drop"));
    EXPECT_TRUE(HostLogged("Koniec meczu")) << "the host ends the match its player left";
    EXPECT_TRUE(matchmaker.WaitFor("POST /matches/1/drop 200", 30.0)) << matchmaker.Output();
}

TEST_F(OnlineEndToEnd, AGameThroughTwoMatchmakersSharingOneRedis) {
    PrivateRedis redis;
    ASSERT_TRUE(redis.ready()) << redis.error();
    ChildProcess a, b;
    const int portA = StartMatchmaker(a, {"--redis", redis.address()});
    const int portB = StartMatchmaker(b, {"--redis", redis.address()});
    ASSERT_NE(portA, 0) << a.Output();
    ASSERT_NE(portB, 0) << b.Output();
    Ways ways;
    ways.hostIn = ways.clientIn = "tap-object RandomGameButton\n";
    ways.hostOptions = {"--matchmaker", "127.0.0.1:" + std::to_string(portA)};
    ways.clientOptions = {"--matchmaker", "127.0.0.1:" + std::to_string(portB)};
    PlayWholeGame(ways);
    EXPECT_TRUE(HostLogged("Create match succeeded"));
    EXPECT_TRUE(ClientLogged("1")) << "the second instance lists the room the first one made";
    EXPECT_TRUE(b.WaitFor("POST /matches/1/join 200", 30.0)) << b.Output();
}

TEST_F(OnlineEndToEnd, AGameThroughLocalNetworkDiscoveryWithNoMatchmaker) {
    const std::string lan = std::to_string(FreePort(SOCK_DGRAM));
    // This run's own tag: another run of the suite on this machine broadcasts on its own.
    const std::string tag = "e2e-" + std::to_string(::getpid());
    Ways ways;
    ways.hostIn = "tap-object LanHostButton\n";
    ways.clientIn = "tap-object LanJoinButton\n";
    ways.hostOptions = ways.clientOptions = {"--lan-port", lan, "--lan-broadcast", "127.255.255.255", "--lan-tag", tag};
    ways.hostPicksPort = true;
    PlayWholeGame(ways);
    EXPECT_TRUE(HostLogged("Koniec meczu"));
    EXPECT_TRUE(ClientLogged("Klient drop"));
    EXPECT_TRUE(std::any_of(clientLog.begin(), clientLog.end(),
                            [](const std::string& l) { return l.rfind("Heard a game at 127.", 0) == 0; }));
}

}  // namespace
}  // namespace c3d::test
