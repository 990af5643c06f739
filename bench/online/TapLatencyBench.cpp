// Wall time from the client's tap on a piece's marker to the host playing that move on its own
// board, over loopback. Two headless games (host White, client Black) find each other by
// local-network discovery on ports picked at run time and play whole computer-made games, one
// after another, until enough client moves were timed. The client prints a marker line just
// before its marker tap; the host writes "Remote move C,R -> C,R" (its --verbose log on its
// output) in the frame its board plays the move. This program reads both outputs as they come
// and takes the time between the two lines of each client move.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameScript.h"
#include "TwoDevices.h"

namespace {

using namespace c3d::test;
using Clock = std::chrono::steady_clock;

constexpr int kWaitFrames = 60000;  // a guard against hangs, never a timing

std::string Wait(const std::string& text) { return "wait-log " + std::to_string(kWaitFrames) + " " + text + "\n"; }

// As PlayScript, with a marker dump between the client's two taps.
std::string Script(const Game& game, bool host, const std::string& syncFolder) {
    std::string s;
    std::size_t n = 0;
    for (const GameMove& m : game.moves) {
        const bool mine = m.white == host;
        const std::string move = Square(m.fromColumn, m.fromRow) + " -> " + Square(m.toColumn, m.toRow);
        if (mine) {
            s += "tap-square " + std::to_string(m.fromColumn) + " " + std::to_string(m.fromRow) + "\n";
            if (!host) s += "dump Tap\n";
            s += "tap-square " + std::to_string(m.toColumn) + " " + std::to_string(m.toRow) + "\n";
        } else {
            s += Wait((host ? "Remote move " : "Host move ") + move);
        }
        s += "seconds 1\ndump\n";
        s += "wait-file " + std::to_string(kWaitFrames) + " " + BothDumpedFile(syncFolder, ++n) + "\n";
    }
    return s;
}

// Dump lines: a marker ("dump Tap", a tag no object has) lists no objects, a board dump does.
bool IsDump(const std::string& line) { return !line.empty() && line.front() == '{'; }
bool IsMarker(const std::string& line) {
    if (!IsDump(line)) return false;
    const json d = json::parse(line, nullptr, false);
    return d.is_object() && d.contains("objects") && d["objects"].empty();
}
bool IsBoard(const std::string& line) { return IsDump(line) && !IsMarker(line); }

// Plays one game; appends the client moves' latencies in milliseconds. False on a failure.
bool PlayOne(const Game& game, std::vector<double>& out) {
    TempDir dir("bench-online");
    const std::string lan = std::to_string(c3d::testsupport::FreePort(SOCK_DGRAM));
    const std::string tag = "bench-" + std::to_string(::getpid());
    const std::vector<std::string> lanOptions = {"--verbose", "--lan-port", lan, "--lan-broadcast", "127.255.255.255",
                                                 "--lan-tag", tag};
    std::string host = "frames 3\ntap-object LanHostButton\n" + Wait("Host started at: *") + "dump Ready\n" +
                       Wait("Black joined") + Script(game, true, dir.path.string()) +
                       "seconds 1\ntap-object LeaveButton\n" + Wait("Koniec meczu");
    std::string client = "frames 3\ntap-object LanJoinButton\n" + Wait("Client conected at: *") +
                         Script(game, false, dir.path.string()) + Wait("Klient drop");
    Device white(dir.path, "host"), black(dir.path, "client");
    std::vector<std::string> hostOptions = lanOptions, clientOptions = lanOptions;
    hostOptions.insert(hostOptions.end(), {"--online-port", "0"});
    clientOptions.insert(clientOptions.end(), {"--online-port", std::to_string(c3d::testsupport::FreePort(SOCK_DGRAM))});
    white.Start(host, hostOptions);
    if (!white.WaitForFirstDump()) return false;
    black.Start(client, clientOptions);

    std::vector<Clock::time_point> taps, played;
    std::size_t hostBoards = 0, clientBoards = 0, made = 0;
    bool hostDone = false, clientDone = false;
    const auto until = Clock::now() + std::chrono::seconds(240);
    // Waits (at most 1 ms) for output of either game, then takes every whole line that came, with
    // the time it was read: a game never waits for the reading of the other one.
    const auto take = [&](Device& d, bool isHost, bool done, short revents) {
        if (done) return;
        bool ready = (revents & (POLLIN | POLLHUP)) != 0;
        for (;;) {
            auto line = d.process().ReadLine(-1.0);  // a line already read, if any
            if (!line && ready) {
                line = d.process().ReadLine(1e-4);  // output is there: reading it does not wait
                ready = false;
            }
            if (!line) break;
            const auto now = Clock::now();
            if (isHost) {
                // (a board dump repeats the log lines since the last one: only the log line counts)
                if (!IsDump(*line) && line->find("Remote move ") != std::string::npos) played.push_back(now);
                if (IsBoard(*line)) ++hostBoards;
            } else {
                if (IsMarker(*line)) taps.push_back(now);
                if (IsBoard(*line)) ++clientBoards;
            }
        }
    };
    while (!(hostDone && clientDone) && Clock::now() < until) {
        pollfd fds[2] = {{white.process().outputFd(), POLLIN, 0}, {black.process().outputFd(), POLLIN, 0}};
        ::poll(fds, 2, 1);
        // the client first: a marker and the host's line read in one round keep their order
        take(black, false, clientDone, fds[1].revents);
        take(white, true, hostDone, fds[0].revents);
        if (!hostDone && (fds[0].revents & POLLHUP) && white.process().Wait(10.0)) hostDone = true;
        if (!clientDone && (fds[1].revents & POLLHUP) && black.process().Wait(10.0)) clientDone = true;
        while (made < std::min(hostBoards, clientBoards)) std::ofstream(BothDumpedFile(dir.path.string(), ++made)) << "\n";
    }
    if (!hostDone || !clientDone || white.process().Wait(1.0) != 0 || black.process().Wait(1.0) != 0) {
        std::fprintf(stderr, "a game did not end cleanly\n%s\n%s\n", white.Report().c_str(), black.Report().c_str());
        white.Kill();
        black.Kill();
        return false;
    }
    if (taps.size() != played.size()) {
        std::fprintf(stderr, "%zu client taps but %zu moves played on the host\n", taps.size(), played.size());
        return false;
    }
    for (std::size_t i = 0; i < taps.size(); ++i)
        out.push_back(std::chrono::duration<double, std::milli>(played[i] - taps[i]).count());
    return true;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t wanted = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 200;
    std::vector<double> ms;
    int games = 0;
    for (std::uint64_t seed = 1; ms.size() < wanted && seed < 200; ++seed) {
        const Game game = PlayComputerGame(1, 1, seed);
        if (!game.whiteWon && !game.blackWon) continue;
        if (!PlayOne(game, ms)) return 1;
        ++games;
        std::printf("game %d (seed %llu): %zu client moves timed so far\n", games, static_cast<unsigned long long>(seed),
                    ms.size());
        std::fflush(stdout);
    }
    if (ms.size() < wanted) return 1;
    ms.resize(wanted);
    std::printf("tap on the client -> move played on the host, %zu client moves in %d games:\n", ms.size(), games);
    std::printf("  median %.2f ms   p99 %.2f ms   max %.2f ms   min %.2f ms\n", Percentile(ms, 0.5), Percentile(ms, 0.99),
                *std::max_element(ms.begin(), ms.end()), *std::min_element(ms.begin(), ms.end()));
    return 0;
}
