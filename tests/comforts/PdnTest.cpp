// PDN: reading tags and movetext, replaying published games, writing this game's own records
// and reading them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "ai/PositionText.h"
#include "comforts/Pdn.h"
#include "comforts/PdnReplay.h"
#include "comforts/PdnWriter.h"
#include "RandomGames.h"

namespace c3d::comforts {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line endings as they are in the file. A file that can't be opened gives an
// empty string rather than an error here.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory order is unspecified, so the paths are sorted to make runs and their failure messages
// come in the same order everywhere.
std::vector<fs::path> PublishedGames() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(C3D_PDN_GAMES_DIR))
        if (entry.path().extension() == ".pdn") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// For texts that must hold exactly one well-formed game. Failures are recorded without stopping,
// since the function returns a value, and an empty game is handed back when there is none. It
// checks syntax alone: a game with illegal moves passes through and is left for ReplayPdnGame to
// refuse.
PdnGame OnlyGame(std::string_view text) {
    PdnFile file = ParsePdn(text);
    EXPECT_FALSE(file.error) << (file.error ? file.error->Format("text") : "");
    EXPECT_EQ(file.games.size(), 1u);
    return file.games.empty() ? PdnGame{} : file.games.front();
}

std::vector<std::string> MoveTexts(const PdnGame& game) {
    std::vector<std::string> out;
    for (const PdnMove& m : game.moves) out.push_back(m.text);
    return out;
}

TEST(PdnRead, KeepsTagsAndMovesAndDropsCommentsVariationsNumbersAndMarks) {
    // Each line mixes forms that are easy to confuse: a number joined to its move, parentheses
    // inside a comment, a variation within a variation, and a ')' inside a comment that must not
    // close the variation around it. The moves within variations, such as 22-17 and 9-13, must not
    // reach the game.
    const PdnGame game = OnlyGame(
        "[Event \"New \\\"York\\\" 1876\"]\n"
        "[Black \"Yates\"] [White \"Wyllie\"]\n"
        "\n"
        "1.11-15  23-19 {a note (with brackets)}   2.9-14 27-23?! ; to the end of the line\n"
        "3. 8-11 (3... 22-17 (4. 9-13) {a comment in a variation)} 25-22) 22-18! $1 4. 15x22\n"
        "% an escape line\n"
        "4... 25x18x9 * \n");
    EXPECT_EQ(game.tags.size(), 3u);
    ASSERT_NE(game.Tag("Event"), nullptr);
    EXPECT_EQ(game.Tag("Event")->value, "New \"York\" 1876");
    EXPECT_EQ(game.Tag("White")->value, "Wyllie");
    // Lines and columns count from 1, and a tag is placed at its opening bracket: [Black "Yates"]
    // fills columns 1 to 15, a space follows, and [White begins at 17.
    EXPECT_EQ(game.Tag("White")->at, (SourcePosition{2, 17}));
    EXPECT_EQ(MoveTexts(game),
              (std::vector<std::string>{"11-15", "23-19", "9-14", "27-23", "8-11", "22-18", "15x22", "25x18x9"}));
    EXPECT_EQ(game.moves[0].at, (SourcePosition{4, 3})) << "the move after its joined number";
    EXPECT_EQ(game.moves[2].at, (SourcePosition{4, 45}));
    EXPECT_EQ(game.result, "*");
}

TEST(PdnRead, ResultsEndGamesAndATagAfterMovesBeginsTheNext) {
    // "1-0" has the shape of a step, yet it must be read as a result and end its game. The third
    // game has no result and is closed by the tag after its moves. The comment at the end must not
    // start a fifth game.
    const PdnFile file = ParsePdn(
        "[Event \"one\"]\n1. 11-15 24-20 1-0\n"
        "[Event \"two\"]\n1. 9-14 1/2-1/2\n"
        "[Event \"three\"]\n1. 10-14\n"
        "[Event \"four\"]\n*\n"
        "{nothing after the last game}\n");
    ASSERT_FALSE(file.error) << file.error->Format("text");
    ASSERT_EQ(file.games.size(), 4u);
    EXPECT_EQ(file.games[0].result, "1-0");
    EXPECT_EQ(file.games[1].result, "1/2-1/2");
    EXPECT_EQ(file.games[2].result, "") << "ended by the next game's tags";
    EXPECT_EQ(MoveTexts(file.games[2]), std::vector<std::string>{"10-14"});
    EXPECT_TRUE(file.games[3].moves.empty()) << "a game with no moves";
    EXPECT_EQ(file.games[3].result, "*");
}

TEST(PdnRead, MalformedTextIsAnErrorWithLineAndColumn) {
    struct Case {
        const char* why;
        const char* text;
        SourcePosition at;
        const char* message;
    };
    const Case kCases[] = {
        {"an unknown square", "1. 11-15 24-20\n2. 8-11 33-24", {2, 9}, "unknown square 33 (squares are 1 to 32)"},
        {"not a move", "1. 11-15 e3-d4", {1, 10}, "'e3-d4' is not a move (squares joined by - or x)"},
        {"a tag value without quotes", "[Event Manchester]", {1, 8}, "bad tag: the value of [Event] must be in double quotes"},
        {"a tag without a name", "[ \"x\"]", {1, 3}, "bad tag: expected a tag name after '['"},
        {"a tag never closed", "[Event \"x\"\n1. 11-15", {1, 11}, "bad tag: expected ']' to close [Event]"},
        {"a tag value never closed", "[Event \"x]\n", {1, 9}, "bad tag: the value of [Event] has no closing quote on its line"},
        {"a stray bracket", "1. 11-15 ] 24-20", {1, 10}, "bad tag: ']' outside a tag"},
        {"a comment never closed", "1. 11-15 {oops\n24-20", {1, 10}, "comment '{' is never closed"},
        {"a variation never closed", "1. 11-15 (1. 9-14\n24-20", {1, 10}, "variation '(' is never closed"},
        {"a stray parenthesis", "1. 11-15 ) 24-20", {1, 10}, "')' without a variation to close"},
        {"a NAG without its number", "1. 11-15 $ 24-20", {1, 10}, "'$' must be followed by a number (a NAG)"},
        {"no game at all", "  {only a comment}\n", {2, 1}, "no game in the text (expected tags or moves)"},
    };
    for (const Case& c : kCases) {
        const PdnFile file = ParsePdn(c.text);
        ASSERT_TRUE(file.error) << c.why;
        EXPECT_EQ(file.error->at, c.at) << c.why;
        EXPECT_EQ(file.error->message, c.message) << c.why;
        // Several of these texts begin with good moves. An error still leaves no games, so a
        // caller can't take a half-read game for a whole one.
        EXPECT_TRUE(file.games.empty()) << c.why;
    }
}

TEST(PdnReplay, IllegalMovesAndBadSetupsAreErrorsAtTheirPlace) {
    struct Case {
        const char* why;
        const char* text;
        SourcePosition at;
        const char* message;
    };
    // These texts parse without error and fail only once they are set against a board. Errors
    // inside a tag's value are placed in the file and not in the value: the K in "W:W21,K33:B1"
    // has offset 6 and the FEN text starts at column 7, so the column is 13.
    const Case kCases[] = {
        {"the other side's man", "1. 11-15 24-20 2. 20-16", {1, 19},
         "illegal move 20-16: square 20 holds a White piece (Black to move)"},
        {"an empty square", "1. 13-17", {1, 4}, "illegal move 13-17: square 13 is empty (Black to move)"},
        {"a step onto a piece", "1. 11-15 24-20 2. 15-19 23-19", {1, 25}, "illegal move 23-19: square 19 is not empty"},
        {"a capture over nothing", "1. 9x18", {1, 4}, "illegal move 9x18: 9x18 jumps no enemy piece on 14"},
        {"a step that is no step", "1. 9-17", {1, 4}, "illegal move 9-17: a step goes to a neighbouring square"},
        {"a bad FEN", "[FEN \"W:W21,K33:B1\"]\n*", {1, 13}, "bad FEN: unknown square 33 (squares are 1 to 32)"},
        {"a FEN naming the side oddly", "[FEN \"R:W21:B1\"]\n*", {1, 7}, "bad FEN: the side to move must be W or B"},
        {"another game", "[GameType \"20\"]\n1. 32-28", {1, 12}, "bad tag: GameType \"20\" is not 8 x 8 checkers (21)"},
    };
    for (const Case& c : kCases) {
        const PdnReplay replay = ReplayPdnGame(OnlyGame(c.text));
        ASSERT_FALSE(replay.game) << c.why;
        ASSERT_TRUE(replay.error) << c.why;
        EXPECT_EQ(replay.error->at, c.at) << c.why;
        EXPECT_EQ(replay.error->message, c.message) << c.why;
    }
}

TEST(PdnReplay, EveryPublishedGameReplaysOnThisBoard) {
    const auto files = PublishedGames();
    ASSERT_EQ(files.size(), 40u);
    int declined = 0;
    int gamesWithDeclines = 0;
    int moves = 0;
    for (const fs::path& path : files) {
        const PdnFile file = ParsePdn(ReadFile(path));
        ASSERT_FALSE(file.error) << file.error->Format(path.filename().string());
        ASSERT_EQ(file.games.size(), 1u) << path.filename();
        const PdnReplay replay = ReplayPdnGame(file.games.front());
        ASSERT_TRUE(replay.game) << replay.error->Format(path.filename().string());
        EXPECT_EQ(replay.game->moves.size(), file.games.front().moves.size()) << path.filename();
        int here = 0;
        // Adds the comparison as 0 or 1. Counting per game first lets the line after the loop tell
        // how many games hold at least one declined turn.
        for (const ReplayedMove& m : replay.game->moves) here += m.played.turn == TurnKind::Declined;
        declined += here;
        gamesWithDeclines += here > 0;
        moves += static_cast<int>(replay.game->moves.size());
    }
    // Records of other rules end captures that this board lets go on: those must read as
    // declined (9 such turns in 6 of these games).
    EXPECT_GE(gamesWithDeclines, 6) << declined << " declined turns in " << moves << " moves";
}

TEST(PdnReplay, PublishedGamesStartWithBlackOrTheirFenSide) {
    // Without a FEN tag Black moves first from the usual start.
    const PdnReplay standard = ReplayPdnGame(OnlyGame("1. 11-15 23-19 *"));
    ASSERT_TRUE(standard.game);
    EXPECT_EQ(standard.game->start.toMove, ai::Side::Black);
    EXPECT_EQ(standard.game->moves[0].played.side, ai::Side::Black);
    // Each replayed move keeps the state after it. By moves[1] both sides have moved, so 11 and 23
    // are empty and 15 and 19 are filled.
    EXPECT_EQ(ai::FormatPositionText(standard.game->moves[1].after.cells), "bbbbbbbbbb.b..b...w.ww.wwwwwwwww");

    const PdnReplay fen = ReplayPdnGame(OnlyGame(ReadFile(fs::path(C3D_PDN_GAMES_DIR) / "34-tts-example-4.pdn")));
    ASSERT_TRUE(fen.game) << fen.error->message;
    EXPECT_EQ(fen.game->start.toMove, ai::Side::White);
    // "5. 21x23": the king's double jump, written with its ends only.
    EXPECT_EQ(FormatMove(fen.game->moves[8].played.move), "21x30x23");
}

TEST(PdnWrite, TagsFenAndNumbersSayWhoMoves) {
    const BoardSetup start = StartSetup(ai::Side::White);
    // White moves twice in a row, and later Black does, as happens when a capture keeps the turn.
    // The number goes up after each move of White. A move of Black gets "n.", and a move of White
    // gets "n..." unless it follows one of Black's. So White's second move in a row is "3...
    // 23-19", while both of Black's moves carry "4." and 28x19 follows without a number.
    const std::vector<WrittenMove> moves = {
        {ai::Side::White, {{22, 18}, false}}, {ai::Side::Black, {{11, 15}, false}},
        {ai::Side::White, {{18, 11}, true}},  {ai::Side::White, {{23, 19}, false}},
        {ai::Side::Black, {{8, 15}, true}},   {ai::Side::Black, {{15, 24}, true}},
        {ai::Side::White, {{28, 19}, true}},
    };
    const std::string text = WritePdn({"Checkers 3D", "2025.03.14", "Ann \"the\" best", "Computer", "0-1"}, start, moves);
    EXPECT_EQ(text,
              "[Event \"Checkers 3D\"]\n"
              "[Date \"2025.03.14\"]\n"
              "[White \"Ann \\\"the\\\" best\"]\n"
              "[Black \"Computer\"]\n"
              "[Result \"0-1\"]\n"
              "[FEN \"W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12\"]\n"
              "\n"
              "1... 22-18 2. 11-15 18x11 3... 23-19 4. 8x15 4. 15x24 28x19 0-1\n");
    // The side given decides the order of the figures, and no side at all gives the draw.
    EXPECT_EQ(PdnResult(ai::Side::Black), "1-0");
    EXPECT_EQ(PdnResult(ai::Side::White), "0-1");
    EXPECT_EQ(PdnResult(std::nullopt), "1/2-1/2");
}

TEST(PdnWrite, LongGamesWrapTheirLines) {
    std::mt19937 rng(7);
    const test::RandomGame game = test::PlayRandomGame(rng, StartSetup(ai::Side::White), 300);
    const std::string text = WritePdn({"e", "d", "w", "b", "*"}, game.start, game.moves);
    std::size_t longest = 0;
    std::size_t lineStart = 0;
    // Runs one step past the last character so that a final line without a line break is measured
    // too. If the text does end in a line break, that last step sees an empty line of length 0.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            // The FEN tag is left out because it must stay on one line and is longer than the
            // limit when many pieces are listed.
            if (text.compare(lineStart, 5, "[FEN ") != 0) longest = std::max(longest, i - lineStart);
            lineStart = i + 1;
        }
    }
    EXPECT_LE(longest, 79u);
}

// Export -> import on many random games of this board, kept turns that go on with another man
// included: the same moves by the same sides, and the same position at every move.
TEST(PdnRoundTrip, ExportedRandomGamesReadBackMoveForMove) {
    // One generator with a fixed seed serves all the games, so each game depends on those before
    // it. Changing the number or order of games changes the later ones.
    std::mt19937 rng(2025);
    const BoardSetup starts[] = {
        StartSetup(ai::Side::White),
        *ParseFen("W:W18,22,23,K30,31:B9,10,14,15,K5").setup,  // a level-like start with queens
        *ParseFen("B:W21-32:B1-12").setup,
    };
    int keptWithAnotherMan = 0;
    for (int i = 0; i < 300; ++i) {
        const BoardSetup& start = starts[i % 3];
        // The starts take turns, a hundred games each, and the last argument runs from 40 up to
        // 199 before it begins again at 40.
        const test::RandomGame game = test::PlayRandomGame(rng, start, 40 + i % 160);
        const std::string text = WritePdn({"Checkers 3D", "2025.01.01", "W", "B", "*"}, start, game.moves);
        const PdnReplay replay = ReplayPdnGame(OnlyGame(text));
        ASSERT_TRUE(replay.game) << replay.error->Format("game " + std::to_string(i)) << "\n" << text;
        EXPECT_EQ(replay.game->start, start) << "game " << i;
        ASSERT_EQ(replay.game->moves.size(), game.moves.size()) << "game " << i;
        // A second state is played forward from the original moves, so the positions read back are
        // checked against a replay that doesn't pass through the PDN text.
        TurnState expected{start.cells, start.toMove};
        for (std::size_t m = 0; m < game.moves.size(); ++m) {
            const ReplayedMove& read = replay.game->moves[m];
            EXPECT_EQ(read.played.side, game.moves[m].side) << "game " << i << " move " << m;
            EXPECT_EQ(read.played.move, game.moves[m].move) << "game " << i << " move " << m;
            EXPECT_NE(read.played.turn, TurnKind::Declined) << "this board never declines";
            keptWithAnotherMan += read.played.turn == TurnKind::Kept;
            // Must run before the boards are compared, because read.after is the position once
            // this move has been made.
            PlayMove(expected, game.moves[m].move, QueenMoves::Never);
            EXPECT_EQ(read.after.cells, expected.cells) << "game " << i << " move " << m;
        }
        // back() may not be called on an empty list, so a game without moves is compared by its
        // starting cells.
        const ai::Cells& last = replay.game->moves.empty() ? start.cells : replay.game->moves.back().after.cells;
        EXPECT_EQ(last, game.final.cells) << "game " << i;
    }
    // Without this the test could pass while the random games never reached the case it is meant
    // to cover.
    EXPECT_GT(keptWithAnotherMan, 20) << "the games must exercise kept turns";
}

}  // namespace
}  // namespace c3d::comforts
