#pragma once
// The game program (checkers3d) as a child process on a script, and what its dumps show.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace c3d::test {

namespace fs = std::filesystem;

// --- the program as a child process ------------------------------------------------------------

// Runs checkers3d on a script with a data folder; stdout lines go to `onLine`, which returns
// true to have the child killed with SIGKILL at once. Returns the dump lines read.
inline std::vector<nlohmann::json> RunGame(const fs::path& script, const fs::path& data, int killAfterDumps = -1) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (data.string() + ".stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string binary = CHECKERS3D_BINARY;
    const std::string scriptArg = script.string();
    const std::string dataArg = data.string();
    std::vector<std::string> args = {binary, "--script", scriptArg, "--frame-time", "0.02", "--data-dir", dataArg};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::vector<nlohmann::json> dumps;
    if (spawned != 0) {
        ::close(out[0]);
        ADD_FAILURE() << "cannot start " << binary;
        return dumps;
    }
    // Reads until the wanted dump (then kills), the end of the output, or a generous guard
    // against a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::string pending;
    bool killed = false;
    char buffer[65536];
    while (!killed && std::chrono::steady_clock::now() < giveUp) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (line.empty() || line[0] != '{') continue;
            dumps.push_back(nlohmann::json::parse(line));
            if (static_cast<int>(dumps.size()) == killAfterDumps) {
                ::kill(pid, SIGKILL);
                killed = true;
                break;
            }
        }
    }
    if (!killed && killAfterDumps >= 0) {
        ::kill(pid, SIGKILL);
        ADD_FAILURE() << "the game printed " << dumps.size() << " dumps, not " << killAfterDumps;
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (killAfterDumps >= 0) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    return dumps;
}

// What a dump shows of a game: every piece on the board, whose turn the panel says it is and
// both score boxes.
struct Shown {
    std::set<std::string> pieces;
    std::string turn;
    std::string scores;
    bool continueOffered = false;
    std::map<std::string, std::string> widgets;  // every widget shown: name -> text
    std::vector<std::string> log;
    friend bool operator==(const Shown& a, const Shown& b) {
        return a.pieces == b.pieces && a.turn == b.turn && a.scores == b.scores;
    }
};
inline void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.turn << ", scores " << s.scores << ", pieces";
    for (const auto& p : s.pieces) *os << " " << p;
}

inline Shown ShownBy(const nlohmann::json& dump) {
    Shown s;
    for (const auto& o : dump.at("objects")) {
        const std::string tag = o.at("tag");
        const auto& p = o.at("position");
        if ((tag == "WhitePawn" || tag == "BlackPawn") && o.at("active").get<bool>() && p[0].get<float>() < 100.0f)
            s.pieces.insert(o.at("name").get<std::string>() + "@" + std::to_string(std::lround(p[0].get<float>())) + "," +
                            std::to_string(std::lround(p[2].get<float>())));
    }
    std::string white, black;
    for (const auto& w : dump.value("widgets", nlohmann::json::array())) {
        const std::string name = w.at("name");
        if (name == "WhiteTurn" || name == "BlackTurn") s.turn = w.at("text");
        if (name == "WhiteScore") white = w.at("text");
        if (name == "BlackScore") black = w.at("text");
        if (name == "Continue") s.continueOffered = true;
        s.widgets[name] = w.at("text");
    }
    s.scores = white + "-" + black;
    for (const auto& l : dump.at("log")) s.log.push_back(l.at("text"));
    return s;
}

}  // namespace c3d::test
