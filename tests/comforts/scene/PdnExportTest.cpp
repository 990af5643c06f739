// The move list and the PDN export of a game played in the scenes: what the panel shows, and a
// saved game read back by `checkers-tools pdn` move for move.
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "ComfortsFixture.h"
#include "ai/PositionText.h"
#include "comforts/MoveList.h"

namespace c3d::test {
namespace {

namespace fs = std::filesystem;

TEST(PdnMoveList, OneLinePerTurnOfWhiteAndTheTurnOfBlackAfterIt) {
    using comforts::HistoryMove;
    const auto W = ai::Side::White;
    const auto B = ai::Side::Black;
    struct Case {
        const char* why;
        std::vector<HistoryMove> moves;
        std::vector<std::string> lines;
    };
    const Case kCases[] = {
        {"nothing played", {}, {}},
        {"White first", {{W, {{22, 18}, false}}, {B, {{11, 15}, false}}, {W, {{18, 11}, true}}},
         {"1. 22-18  11-15", "2. 18x11"}},
        {"a chain and a kept turn with another man",
         {{W, {{22, 13, 6}, true}}, {W, {{32, 27}, false}}, {B, {{1, 10}, true}}},
         {"1. 22x13x6, 32-27  1x10"}},
        {"a position with Black to move", {{B, {{11, 15}, false}}, {W, {{23, 19}, false}}},
         {"1. ...  11-15", "2. 23-19"}},
    };
    for (const Case& c : kCases) EXPECT_EQ(comforts::MoveListLines(c.moves), c.lines) << c.why;
}

std::string Tool(const std::string& arguments) {
    const std::string command = std::string(C3D_TOOLS_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    ::pclose(pipe);
    return out;
}

using PdnExport = ComfortsFixture;

TEST_F(PdnExport, TheMoveListShowsTheGameAndItsCaptures) {
    LoadMode(Mode::Local, "w@2,2 b@3,3 b@5,5 w@6,0 b@6,2 b@0,6 w@0,0");
    Play({2, 2}, {4, 4});  // a jump that can go on: White keeps the turn
    Play({6, 0}, {7, 1});  // and goes on with another man
    Play({0, 6}, {1, 5});
    EXPECT_EQ(TextOf("MoveListRow0"), "1. 22x15, 32-28  5-9");
    EXPECT_EQ(TextOf("MoveListCaptured"), "Captured: White 1, Black 0");
    TapWidget("Moves");
    EXPECT_EQ(TextOf("MoveListRow0"), "(hidden)") << "the button hides the list";
    TapWidget("Moves");
    EXPECT_EQ(TextOf("MoveListRow0"), "1. 22x15, 32-28  5-9");
    ASSERT_TRUE(history().Undo());
    Advance(0.6);
    Frames(1);
    EXPECT_EQ(TextOf("MoveListRow0"), "1. 22x15, 32-28") << "the list follows an undo";
}

// A game with captures, a chain and a kept turn, saved from the scene and read by the tool:
// every move by the same side, and at the end the position on the board.
TEST_F(PdnExport, ASavedGameReplaysInTheToolMoveForMove) {
    LoadMode(Mode::Local, "w@2,2 b@3,3 b@5,5 w@6,0 b@6,2 b@0,6 w@0,0 b@7,7");
    Play({2, 2}, {4, 4});
    Play({6, 0}, {7, 1});  // the kept turn goes on with another man
    Play({6, 2}, {5, 1});
    Play({0, 0}, {1, 1});
    Play({5, 5}, {3, 3});  // Black jumps (4, 4)
    TapWidget("SavePdn");
    EXPECT_EQ(TextOf("MoveListStatus").rfind("Saved checkers-", 0), 0u) << TextOf("MoveListStatus");
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(folder / "games")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);

    const std::string out = Tool("pdn '" + saved.front().string() + "'");
    std::istringstream lines(out);
    std::vector<std::string> sides, moves, positions;
    for (std::string side, move, position; lines >> side >> move >> position;) {
        sides.push_back(side);
        moves.push_back(move);
        positions.push_back(position);
    }
    ASSERT_EQ(moves.size(), history().Played() + 1) << out;  // the start line too
    for (std::size_t i = 0; i < history().Played(); ++i) {
        EXPECT_EQ(sides[i + 1], ai::SideText(history().Moves()[i].side)) << i;
        EXPECT_EQ(moves[i + 1], comforts::FormatMove(history().Moves()[i].move)) << i;
    }
    const std::string board = ai::FormatPositionText(comforts::TurnStateOf(comforts::CaptureBoardState(this->board())).cells);
    EXPECT_EQ(positions.back(), board);
    EXPECT_NE(ReadFile("games/" + saved.front().filename().string()).find("[White \"White\"]"), std::string::npos);
}

}  // namespace
}  // namespace c3d::test
