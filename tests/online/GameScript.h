#pragma once
// A whole game for the online tests, made up front by the computer opponent playing both sides
// (capture is compulsory there and chains are complete, so every move it makes is a move of
// the board's rules, and a chain of jumps is exactly a kept turn on the board), and the scripts
// with which two headless games play it: each device taps its own moves and waits for the
// other's to arrive, and both print the board after every move.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "engine/Random.h"

namespace c3d::test {

struct GameMove {
    bool white = true;
    int fromColumn = 0, fromRow = 0, toColumn = 0, toRow = 0;
    bool captures = false;
    bool keepsTurn = false;  // the same side moves next (a chain goes on)
};

using NameGrid = std::array<std::array<std::string, 8>, 8>;  // [column][row], "" empty

inline NameGrid StartGrid() {
    NameGrid g{};
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if ((c + r) % 2 == 0 && (r <= 2 || r >= 5)) g[c][r] = r <= 2 ? "WhitePawn" : "BlackPawn";
    return g;
}

// The board as the dumps show it: "W@c,r" / "B@c,r", sorted.
inline std::vector<std::string> Layout(const NameGrid& g) {
    std::vector<std::string> out;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if (!g[c][r].empty()) out.push_back(std::string(1, g[c][r][0]) + "@" + std::to_string(c) + "," + std::to_string(r));
    std::sort(out.begin(), out.end());
    return out;
}

struct Game {
    std::vector<GameMove> moves;
    std::vector<std::vector<std::string>> layouts;  // after each move
    bool whiteWon = false;
    bool blackWon = false;
};

// whiteDepth / blackDepth: the computer's depths; ends when a side has captured all twelve, or
// after maxPlies (the game is then unfinished, which the caller treats as a bad seed).
inline Game PlayComputerGame(int whiteDepth, int blackDepth, std::uint64_t seed, int maxPlies = 400) {
    engine::Random::Seed(seed);
    ai::AI computer;
    NameGrid grid = StartGrid();
    Game game;
    int whiteCaptured = 0, blackCaptured = 0;
    bool white = true;
    for (int ply = 0; ply < maxPlies; ++ply) {
        const auto pairs = computer.ControlAi(grid, white ? "White" : "Black", white ? whiteDepth : blackDepth);
        if (!pairs || pairs->size() < 2) break;
        for (std::size_t i = 0; i + 1 < pairs->size(); i += 2) {
            GameMove m;
            m.white = white;
            m.fromColumn = static_cast<int>((*pairs)[i].x);
            m.fromRow = static_cast<int>((*pairs)[i].y);
            m.toColumn = static_cast<int>((*pairs)[i + 1].x);
            m.toRow = static_cast<int>((*pairs)[i + 1].y);
            m.captures = std::abs(m.toColumn - m.fromColumn) == 2;
            m.keepsTurn = i + 3 < pairs->size();
            grid[m.toColumn][m.toRow] = grid[m.fromColumn][m.fromRow];
            grid[m.fromColumn][m.fromRow].clear();
            if (m.captures) {
                grid[(m.fromColumn + m.toColumn) / 2][(m.fromRow + m.toRow) / 2].clear();
                (white ? whiteCaptured : blackCaptured)++;
            }
            game.moves.push_back(m);
            game.layouts.push_back(Layout(grid));
        }
        if (whiteCaptured == 12 || blackCaptured == 12) {
            game.whiteWon = whiteCaptured == 12;
            game.blackWon = blackCaptured == 12;
            return game;
        }
        white = !white;
    }
    return game;
}

inline std::string Square(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

// The file the test makes once both devices have printed their board after move n (1, 2, ...).
inline std::string BothDumpedFile(const std::string& folder, std::size_t n) {
    return folder + "/both-dumped-" + std::to_string(n);
}

// The part of a device's script that plays the game: `host` plays White. After every move the
// device prints its board and waits until the other one has printed its own (the test makes
// the file then): a chain's next jump must not reach a board that has not been printed yet.
// Moves [first, last) only, when given (a game interrupted and resumed).
inline std::string PlayScript(const Game& game, bool host, int waitFrames, const std::string& syncFolder,
                              std::size_t first = 0, std::size_t last = SIZE_MAX) {
    std::string s;
    const std::string wait = std::to_string(waitFrames);
    std::size_t n = first;
    for (std::size_t i = first; i < std::min(last, game.moves.size()); ++i) {
        const GameMove& m = game.moves[i];
        const bool mine = m.white == host;
        const std::string move = Square(m.fromColumn, m.fromRow) + " -> " + Square(m.toColumn, m.toRow);
        if (mine) {
            s += "tap-square " + std::to_string(m.fromColumn) + " " + std::to_string(m.fromRow) + "\n";
            s += "tap-square " + std::to_string(m.toColumn) + " " + std::to_string(m.toRow) + "\n";
        } else {
            s += "wait-log " + wait + " " + (host ? "Remote move " : "Host move ") + move + "\n";
        }
        s += "seconds 1\n";  // the move plays out on this board
        s += "dump\n";
        s += "wait-file " + wait + " " + BothDumpedFile(syncFolder, ++n) + "\n";
    }
    return s;
}

}  // namespace c3d::test
