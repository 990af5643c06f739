// Lost connections between two headless games on loopback (local-network discovery, no
// matchmaker): the client killed in the middle of a game and started again within the host's
// grace period takes its seat back and the game goes on from the same position; a client that
// does not come back ends the match on the host; a host killed in the middle of a game leaves
// the client at the online menu with one line saying so.
#include <unistd.h>

#include "GameScript.h"
#include "TwoDevices.h"

namespace c3d::test {
namespace {

using testsupport::FreePort;

constexpr int kWaitFrames = 60000;  // at least a minute: a guard against hangs, never a timing
constexpr std::size_t kMovesBeforeTheCut = 6;

const Game& TheGame() {
    static const Game game = PlayComputerGame(1, 1, 1);
    return game;
}

std::string Wait(const std::string& text) { return "wait-log " + std::to_string(kWaitFrames) + " " + text + "\n"; }

class OnlineDisconnect : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        ASSERT_GT(TheGame().moves.size(), kMovesBeforeTheCut + 4);
        const std::string lan = std::to_string(FreePort(SOCK_DGRAM));
        common = {"--lan-port", lan, "--lan-broadcast", "127.255.255.255", "--lan-tag", "cut-" + std::to_string(::getpid()),
                  // the host binds a free port itself and tells it by its broadcast
                  "--online-port", "0"};
    }
    std::string Sync() const { return dir.path.string(); }
    std::string HostOpening() const {
        return "frames 3\ntap-object LanHostButton\n" + Wait("Host started at: *") + "dump Ready\n" + Wait("Black joined") +
               PlayScript(TheGame(), true, kWaitFrames, Sync(), 0, kMovesBeforeTheCut);
    }
    std::string ClientOpening() const {
        return "frames 3\ntap-object LanJoinButton\n" + Wait("Client conected at: *") +
               PlayScript(TheGame(), false, kWaitFrames, Sync(), 0, kMovesBeforeTheCut);
    }
    // Reads both until each has printed the boards of the first moves; lets them go on after
    // each move but the last of these (the test decides what happens then).
    bool PlayUntilTheCut(Device& a, Device& b) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            a.Pump();
            b.Pump();
            const std::size_t both = std::min(a.boardDumps(), b.boardDumps());
            if (both >= kMovesBeforeTheCut) return true;
            BothDumped(both);
        }
        return false;
    }
    // The file both devices wait for after move n.
    void BothDumped(std::size_t upTo) const {
        for (std::size_t n = 1; n <= upTo; ++n) std::ofstream(BothDumpedFile(Sync(), n)) << "\n";
    }

    TempDir dir{"online-cut"};
    std::vector<std::string> common;
};

TEST_F(OnlineDisconnect, AKilledClientThatComesBackInTimeResumesTheSameGame) {
    const Game& game = TheGame();
    Device white(dir.path, "host");
    white.Start(HostOpening() + Wait("Connection lost: waiting for Black to come back") + Wait("Black came back") +
                    PlayScript(game, true, kWaitFrames, Sync(), kMovesBeforeTheCut) +
                    "seconds 2\ntap-object LeaveButton\n" + Wait("Koniec meczu"),
                common);
    ASSERT_TRUE(white.WaitForFirstDump()) << white.Report();
    {
        Device black(dir.path, "client");
        black.Start(ClientOpening() + "wait-file 10000000 " + Sync() + "/never\n", common);
        ASSERT_TRUE(PlayUntilTheCut(white, black)) << white.Report() << black.Report();
        BothDumped(kMovesBeforeTheCut - 1);  // the last one only after the kill: nobody moves on
        black.Kill();
        while (!black.Pump()) {
        }
    }
    // The same player starts the game again (the same data folder): the menu offers the game.
    Device again(dir.path, "client");
    again.dumpOffset = kMovesBeforeTheCut - 1;  // its first board is the one after the cut
    again.Start("frames 3\nexpect-widget ResumeButton shown true\ntap-object ResumeButton\n" +
                    Wait("Client conected at: *") + Wait("Board placed whole") + "seconds 1\ndump\n" +
                    PlayScript(game, false, kWaitFrames, Sync(), kMovesBeforeTheCut) + Wait("Klient drop") +
                    "frames 3\nexpect-text OnlineNotice The host ended the game\n",
                common);
    ASSERT_TRUE(FinishAll({&white, &again}, 240.0, [&](std::size_t n) { return BothDumpedFile(Sync(), n); }))
        << white.Report() << again.Report();
    ASSERT_EQ(white.exitCode(), 0) << white.Report() << again.Report();
    ASSERT_EQ(again.exitCode(), 0) << again.Report() << white.Report();

    const auto hostBoards = white.Boards();
    const auto clientBoards = again.Boards();
    ASSERT_EQ(hostBoards.size(), game.layouts.size());
    ASSERT_EQ(clientBoards.size(), game.layouts.size() - kMovesBeforeTheCut + 1);
    for (std::size_t i = 0; i < game.layouts.size(); ++i)
        ASSERT_EQ(hostBoards[i], game.layouts[i]) << "the host's board after move " << i + 1;
    for (std::size_t i = 0; i < clientBoards.size(); ++i)
        ASSERT_EQ(clientBoards[i], game.layouts[kMovesBeforeTheCut - 1 + i])
            << "the resumed client's board after move " << kMovesBeforeTheCut + i;
    EXPECT_TRUE(white.Logged("Green Win")) << "the resumed game is played to its end";
}

TEST_F(OnlineDisconnect, AClientThatDoesNotComeBackEndsTheMatchOnTheHostAfterTheGracePeriod) {
    common.insert(common.end(), {"--online-grace", "1"});
    Device white(dir.path, "host");
    white.Start(HostOpening() + Wait("Connection lost: waiting for Black to come back") + Wait("Koniec meczu") +
                    "frames 3\nexpect-scene Online\nexpect-text OnlineNotice Connection lost: Black did not come back\n",
                common);
    ASSERT_TRUE(white.WaitForFirstDump()) << white.Report();
    Device black(dir.path, "client");
    black.Start(ClientOpening() + "wait-file 10000000 " + Sync() + "/never\n", common);
    ASSERT_TRUE(PlayUntilTheCut(white, black)) << white.Report() << black.Report();
    BothDumped(kMovesBeforeTheCut);
    black.Kill();
    ASSERT_TRUE(FinishAll({&white, &black})) << white.Report();
    EXPECT_EQ(white.exitCode(), 0) << white.Report();
}

TEST_F(OnlineDisconnect, AKilledHostLeavesTheClientAtTheMenuWithOneLineSayingSo) {
    Device white(dir.path, "host");
    white.Start(HostOpening() + "wait-file 10000000 " + Sync() + "/never\n", common);
    ASSERT_TRUE(white.WaitForFirstDump()) << white.Report();
    Device black(dir.path, "client");
    black.Start(ClientOpening() + Wait("Connection to the host lost") +
                    "frames 3\nexpect-scene Online\nexpect-widget LanJoinButton shown true\n"
                    "expect-text OnlineNotice Connection to the host lost\n",
                common);
    ASSERT_TRUE(PlayUntilTheCut(white, black)) << white.Report() << black.Report();
    BothDumped(kMovesBeforeTheCut);
    white.Kill();
    ASSERT_TRUE(FinishAll({&white, &black})) << black.Report();
    EXPECT_EQ(black.exitCode(), 0) << black.Report();
}

}  // namespace
}  // namespace c3d::test
