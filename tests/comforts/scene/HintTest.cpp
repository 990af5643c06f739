// The hint: what it shows, when it is given, and that it is the move the analysis tool's search
// chooses for the same position and depth.
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "ComfortsFixture.h"
#include "ai/AI.h"
#include "ai/PositionText.h"
#include "comforts/Fen.h"

namespace c3d::test {
namespace {

// Runs the tool through the shell with stderr merged into stdout and cuts the chosen move out of
// what it printed. Without a "chosen " in the output, the whole output is returned, so a failed
// comparison shows what the tool said.
std::string ToolChosen(const std::string& arguments) {
    const std::string command = std::string(C3D_TOOLS_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "(no tool)";
    std::string out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    ::pclose(pipe);
    // Searches from the end, so the last "chosen " counts if the output holds several.
    const auto at = out.rfind("chosen ");
    if (at == std::string::npos) return out;
    // 7 is the length of "chosen ". With `at` 10 and the newline at 22, the text starts at 17 and
    // is 5 characters long. If no newline follows, the count is huge and substr stops at the end
    // of the output.
    return out.substr(at + 7, out.find('\n', at) - at - 7);
}

std::string CellsText(const std::vector<int>& cells) { return ai::FormatMoveText(cells); }

using HintTest = ComfortsFixture;

TEST_F(HintTest, ShowsTheManAndItsLandingsAndNeverMoves) {
    // Whites's best move is the double jump (2,2)x(4,4)x(6,6); the hint marks both landings.
    LoadMode(Mode::AI, "w@2,2 b@3,3 b@5,5 b@0,6 w@0,0");
    const comforts::BoardState before = Picture();
    ASSERT_TRUE(comforts.hint->Show());
    const auto& shown = comforts.hint->Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->squares, (std::vector<Square>{{2, 2}, {4, 4}, {6, 6}}));
    engine::GameObject* from = scene().Find("HintFrom");
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(SquareOf(from->transform().position()), (Square{2, 2}));
    std::vector<Square> landings;
    // Gathers the landings in the scene's object order. The comparison below is of vectors, so the
    // marks must also stand in the order of the jumps.
    for (engine::GameObject* o : scene().objects())
        if (o->name() == "HintTo" && o->activeInHierarchy()) landings.push_back(*SquareOf(o->transform().position()));
    EXPECT_EQ(landings, (std::vector<Square>{{4, 4}, {6, 6}}));
    // Longer than the 1.1 seconds Settle() allows for a computer's reply, so a move set off by the
    // hint would show in the picture.
    Advance(2.0);
    EXPECT_EQ(Picture(), before) << "the hint never moves for the player";
    EXPECT_TRUE(comforts.hint->Shown()) << "it stays until the position changes";
    EXPECT_TRUE(Markers().empty()) << "hint marks are not move markers";

    // Plays only the first jump of the two, unsettled: the hint must be gone one frame later, not
    // merely once the game has settled.
    Play({2, 2}, {4, 4}, false);
    Frames(1);
    EXPECT_FALSE(comforts.hint->Shown()) << "a move takes the hint away";
    EXPECT_EQ(scene().Find("HintFrom"), nullptr);
}

TEST_F(HintTest, IsGivenOnlyWhenAPersonIsToMove) {
    LoadMode(Mode::AI);
    // Left unsettled so that the computer's reply is still to come when the hint is asked for.
    Play({2, 2}, {3, 3}, false);
    EXPECT_FALSE(comforts.hint->Show()) << "not during the computer's turn";
    Advance(1.1);
    EXPECT_TRUE(comforts.hint->Show());

    LoadMode(Mode::AI, "w@2,2 b@3,3");
    // The jump over (3,3) takes Black's only man, which ends the game.
    Play({2, 2}, {4, 4});
    ASSERT_TRUE(board().GameOver());
    EXPECT_FALSE(comforts.hint->Show()) << "not once the game is over";
}

TEST_F(HintTest, InTheGameForTwoItIsForWhicheverSideIsToMove) {
    LoadMode(Mode::Local);
    Play({2, 2}, {3, 3});
    ASSERT_EQ(Game::s_player, "Black");
    ASSERT_TRUE(comforts.hint->Show());
    // The first square is where the hinted man stands, so the tag of the piece there tells whose
    // move is hinted.
    const Square from = comforts.hint->Shown()->squares.front();
    ASSERT_NE(PieceOn(from.column, from.row), nullptr);
    EXPECT_EQ(PieceOn(from.column, from.row)->tag(), "BlackPawn");
}

// The same position, side and depth: the hint is the move `checkers-tools search` chooses
// (the fast search, values seen from the side to move, the same seed for ties).
TEST_F(HintTest, AgreesWithTheToolsSearchForTheSamePositionAndDepth) {
    std::mt19937 rng(99);
    ai::AI ai;
    int compared = 0;
    // Game i runs for at most i * 3 steps, from the untouched start at i = 0 up to 33 steps at i =
    // 11, with Black starting the odd ones.
    for (int i = 0; i < 12; ++i) {
        const comforts::BoardSetup start = comforts::StartSetup(i % 2 ? ai::Side::Black : ai::Side::White);
        const comforts::test::RandomGame game = comforts::test::PlayRandomGame(rng, start, i * 3);
        // Only the cells and the side to move are taken over; a turn kept after a capture is not,
        // so both searches see a fresh turn.
        comforts::BoardSetup here{game.final.cells, game.final.toMove};
        const std::string side(ai::SideText(here.toMove));
        const int depth = comforts::kStrengths[static_cast<std::size_t>(i) % 3].depth;  // 2, 4, 6

        // Spells the position as LoadMode takes it, such as "w@2,2 b@3,3 ". The game for two is
        // used, so no computer move can change the board before the search.
        LoadMode(Mode::Local, [&] {
            std::string pieces;
            for (const auto& p : scenes::PiecesOfCells(here.cells)) {
                const char* kind = p.name == "WhitePawn" ? "w" : p.name == "BlackPawn" ? "b" : p.name == "WhiteQueen" ? "WQ" : "BQ";
                pieces += std::string(kind) + "@" + std::to_string(p.column) + "," + std::to_string(p.row) + " ";
            }
            return pieces;
        }());
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(i);
        // Seeded after the scene is loaded and right before the search, so random numbers drawn
        // while loading cannot shift how ties are broken.
        engine::Random::Seed(seed);
        const auto hint = comforts::FindHint(ai, board().g_pawns, side, depth);
        const std::string tool = ToolChosen("search --fen " + comforts::FormatFen(here) + " --depth " +
                                            std::to_string(depth) + " --seed " + std::to_string(seed));
        // With no move to hint, the tool must answer "none" as well; such a position does not
        // count as compared.
        if (!hint) {
            EXPECT_EQ(tool.substr(0, 4), "none") << i;
            continue;
        }
        EXPECT_EQ(CellsText(hint->cells), tool) << "position " << ai::FormatPositionText(here.cells) << ", " << side
                                                 << ", depth " << depth;
        ++compared;
    }
    // Lets at most two of the twelve positions go without a move, so the test cannot pass with
    // hardly anything compared.
    EXPECT_GE(compared, 10);
}

}  // namespace
}  // namespace c3d::test
