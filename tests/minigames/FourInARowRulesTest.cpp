// Four-in-a-row's rules: drops by column, the two boards, the winner test with its three passes
// and lines, the evaluation and the literal search's documented results.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "FourInARowFixture.h"
#include "minigames/GameController.h"
#include "minigames/AdvisorSearch.h"
#include "minigames/RandomGames.h"
#include "minigames/ShownBoard.h"

namespace c3d::minigames::test {
namespace {

using Rules = FourInARowFixture;

// The two boards count rows in opposite directions: row 0 is the bottom of the shown board and row
// 8 the bottom of the mirror, so a disk in shown row r sits in mirror row 8 - r.
TEST_F(Rules, FirstTapOnColumnThreeGoesToTheBottomOfBothBoards) {
    Tap(3);
    EXPECT_EQ(controller->board[0][3], 1);
    EXPECT_EQ(controller->aiBoard.at(8, 3), Mycell::Orange);
    EXPECT_EQ(controller->currentPlayer, 2);
    Tap(3);
    EXPECT_EQ(controller->board[1][3], 2);
    // Every disk enters the mirror board as Orange, whoever dropped it.
    EXPECT_EQ(controller->aiBoard.at(7, 3), Mycell::Orange);
    EXPECT_EQ(controller->currentPlayer, 1);
}

// The column comes from the ray's origin alone. Truncation turns -0.4 into 0 but -1.0 into -1, so
// column 0 also takes taps from a strip just under one unit wide to its left. Converting 1.0e12 or
// NaN to int is undefined in C++, so the range has to be settled before any conversion.
TEST_F(Rules, ColumnIsTheRayOriginTruncatedTowardZero) {
    struct Case {
        const char* why;
        float x;
        int column;  // -1: no disk
    };
    const Case cases[] = {
        {"just left of the board still counts as column 0", -0.4f, 0},
        {"a whole column left is off the board", -1.0f, -1},
        {"the left edge of column 5", 5.0f, 5},
        {"just short of column 6", 5.999f, 5},
        {"inside the last column", 13.9f, 13},
        {"the right edge of the board is off it", 14.0f, -1},
        {"far off", 1.0e12f, -1},
        {"far off to the left", -1.0e12f, -1},
        {"not a number", std::nanf(""), -1},
    };
    for (const Case& c : cases) {
        // Each case needs an empty board with player 1 to move. Two cases share column 5, and a
        // disk left from the first would put the second in row 1.
        controller->Restart();
        const engine::Ray ray = RayAt(c.x);
        controller->FrameStep(&ray);
        if (c.column < 0) {
            EXPECT_EQ(DiskCount(), 0) << c.why;
            EXPECT_EQ(controller->currentPlayer, 1) << c.why;
        } else {
            EXPECT_EQ(controller->board[0][static_cast<std::size_t>(c.column)], 1) << c.why;
        }
    }
}

TEST_F(Rules, AFullColumnTakesNoDiskNoTurnAndNoSearch) {
    // Alternating players in one column: no line of four, nine disks.
    for (int i = 0; i < 9; ++i) Tap(0);
    ASSERT_EQ(controller->findNextSpace(0), -1);
    // After nine disks it is player 2's turn, and a refused tap must not hand it back to player 1.
    const int player = controller->currentPlayer;
    const MirrorBoard mirror = controller->aiBoard;
    // The nine accepted taps have written their own searches' lines, which would hide whether the
    // tenth starts one.
    log->clear();
    Tap(0);
    EXPECT_EQ(DiskCount(), 9);
    EXPECT_EQ(controller->currentPlayer, player);
    EXPECT_EQ(controller->aiBoard, mirror);
    EXPECT_TRUE(log->lines().empty()) << "no search ran";
}

// The shown board from a picture: nine rows of fourteen characters, the top row (8) first;
// '.' empty, '1' and '2' the players' disks.
ShownBoard Picture(const std::array<const char*, kRows>& rowsFromTop) {
    ShownBoard board{};
    for (int i = 0; i < kRows; ++i)
        for (int c = 0; c < kColumns; ++c) {
            const char ch = rowsFromTop[static_cast<std::size_t>(i)][c];
            // Flips the picture: its first string, i = 0, goes to row 8 and its last, i = 8, to
            // row 0. Subtracting '0' turns the character '2' into the number 2.
            board[static_cast<std::size_t>(kRows - 1 - i)][static_cast<std::size_t>(c)] = ch == '.' ? 0 : ch - '0';
        }
    return board;
}

TEST_F(Rules, WinnerTestNamesItsPassAndStopsTheGame) {
    struct Case {
        const char* why;
        std::array<const char*, kRows> picture;
        // The whole text of the log line. A line lying along a row is logged as "Won Columns" and
        // an upright one as "Won Rows", so the words do not give its direction.
        const char* line;
        int winner;
    };
    const Case cases[] = {
        {"row 2, columns 5 to 8",
         {"..............", "..............", "..............", "..............", "..............",
          "..............", ".....1111.....", ".....1212.....", ".....2121....."},
         "Won Columns: 1", 1},
        {"a column of four",
         {"..............", "..............", "..............", "..............", "..............",
          "...2..........", "..12..........", "..12..........", "..12.........."},
         "Won Rows: 2", 2},
        {"a rising diagonal",
         {"..............", "..............", "..............", "..............", "..............",
          "...1..........", "..12..........", ".122..........", "1212.........."},
         "Won Diagnoals: 1", 1},
        {"a falling diagonal",
         {"..............", "..............", "..............", "..............", "..............",
          "1.............", "21............", "221...........", "2121.........."},
         "Won Diagnoals: 1", 1},
        {"rows are looked at before columns",
         {"..............", "..............", "..............", "..............", "..............",
          "1.............", "1.............", "1.............", "12222........."},
         "Won Columns: 2", 2},
    };
    // In the last case both players have four: player 1 upright in column 0, rows 0 to 3, and
    // player 2 along row 0, columns 1 to 4. Only the second is reported, which fixes the order of
    // the passes.
    for (const Case& c : cases) {
        controller->board = Picture(c.picture);
        log->clear();
        EXPECT_EQ(controller->getWinner(), c.winner) << c.why;
        EXPECT_EQ(LogTexts(), std::vector<std::string>{c.line}) << c.why;
        // Taps are ignored from now on, and each frame writes the winner's line again.
        log->clear();
        const ShownBoard before = controller->board;
        // Column 10 is empty in every picture, so the tap is refused because the game is over, not
        // for want of room.
        Tap(10);
        EXPECT_EQ(controller->board, before) << c.why;
        EXPECT_EQ(LogTexts(), std::vector<std::string>{c.line}) << c.why;
    }
}

TEST_F(Rules, TheDiskThatMakesALineWritesTheWinnerLineBeforeTheAdvisor) {
    TapAll({2, 3, 2, 3, 2, 3});
    log->clear();
    // Player 1 already holds rows 0 to 2 of column 2, so this disk is the fourth. The search still
    // runs after a winning disk, which is why the log ends with the advisor's lines.
    Tap(2);
    const std::vector<std::string> lines = LogTexts();
    // The indexing below depends on this: with fewer than two lines, size() - 2 would wrap around
    // to a huge index.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Won Rows: 1");
    EXPECT_EQ(lines[lines.size() - 2].rfind("Move: ", 0), 0u);
    EXPECT_EQ(lines.back(), controller->aiBoard.ToString());
}

TEST_F(Rules, RowLineOfTheSecondPlayerIsReportedWithItsNumber) {
    // Player 2 drops every second disk: 5, 6, 7 and 8, all landing in row 0. Player 1's disks in
    // 0, 0, 1 and 13 make no line.
    TapAll({0, 5, 0, 6, 1, 7, 13, 8});
    EXPECT_TRUE(log->contains("Won Columns: 2"));
    EXPECT_EQ(controller->getWinner(), 2);
}

TEST_F(Rules, AFullBoardWithoutALineIsADrawAndTapsAreIgnored) {
    // Columns in pairs, each pair filled 0,1,0,1,... gives rows alternating by player within a
    // column and shifting between column pairs, so no four ever line up.
    ShownBoard full{};
    // Row 0 reads 1 1 2 2 1 1 and so on, and row 1 is its opposite. The integer division c / 2
    // forms the pairs, and adding 1 leaves no cell empty.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            full[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ((r + c / 2) % 2) + 1;
    // Makes sure the pattern holds no line, so that the -1 below can only come from the board
    // being full.
    ASSERT_EQ(FindLine(full).winner, 0);
    controller->board = full;
    EXPECT_EQ(controller->getWinner(), -1);
    log->clear();
    Tap(4);
    // A drawn game's frame writes nothing, unlike a won one, which repeats the winner's line.
    EXPECT_TRUE(log->lines().empty());
    EXPECT_EQ(controller->board, full);
}

TEST_F(Rules, FindWinnerReportsTheLineTheWinnerTestFinds) {
    // Random finished games: the quiet test and the literal one agree on the winner and on the
    // pass (the line the literal one writes names the pass FindLine's cells lie in).
    std::size_t lines = 0;
    for (const PlayedBoard& played : RandomGameBoards(300, 99)) {
        controller->board = played.shown;
        // The contains check searches the whole log, so a line left by an earlier board could
        // satisfy it for this one.
        log->clear();
        const int literal = controller->getWinner();
        const WinningLine found = FindLine(played.shown);
        EXPECT_EQ(controller->Winner(), literal);
        // The literal test gives -1 for a full board without a line, while FindLine has no value
        // for a draw and gives 0.
        if (literal <= 0) {
            EXPECT_EQ(found.winner, 0);
            continue;
        }
        ++lines;
        ASSERT_EQ(found.winner, literal);
        // The step between the first two cells gives the line's direction, with x as column and y
        // as row. No change in y means a line along a row, no change in x an upright one, and a
        // change in both a diagonal.
        const glm::ivec2 step = found.cells[1] - found.cells[0];
        const char* pass = step.y == 0 ? "Won Columns: " : step.x == 0 ? "Won Rows: " : "Won Diagnoals: ";
        EXPECT_TRUE(log->contains(pass + std::to_string(literal))) << played.mirror.ToString();
        for (const glm::ivec2 cell : found.cells)
            EXPECT_EQ(played.shown[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)], literal);
    }
    // Boards without a line skip the checks above, so this makes sure that enough of them were
    // really compared.
    EXPECT_GT(lines, 250u);
}

TEST(ScoreBoard, DocumentedValues) {
    MirrorBoard empty;
    EXPECT_EQ(GameController::ScoreBoard(empty), 0);
    MirrorBoard one;
    EXPECT_EQ(GameController::dropDisk(one, 0, Mycell::Orange), 8);
    // A disk in the corner lies in three windows of four: one along the row, one up the column and
    // one on the rising diagonal, each worth +1.
    EXPECT_EQ(GameController::ScoreBoard(one), 3);
    // Two Orange and one Yellow in a window count +1, like one Orange alone.
    MirrorBoard mixed;
    GameController::dropDisk(mixed, 0, Mycell::Orange);
    GameController::dropDisk(mixed, 1, Mycell::Orange);
    GameController::dropDisk(mixed, 2, Mycell::Yellow);
    // Windows through (8,0..2): horizontal 0-3 (+1), 1-4 (0), 2-5 (-1); verticals +1 +1 -1;
    // rising diagonals from each: +1 +1 -1.
    EXPECT_EQ(GameController::ScoreBoard(mixed), 1 + 0 - 1 + 1 + 1 - 1 + 1 + 1 - 1);
    // A Yellow line counts before an Orange one.
    MirrorBoard both;
    // Orange fills columns 0 to 3 of the bottom row while Yellow stacks up in column 10, so the
    // last round leaves both with a line.
    for (int i = 0; i < 4; ++i) {
        GameController::dropDisk(both, i, Mycell::Orange);
        GameController::dropDisk(both, 10, Mycell::Yellow);
    }
    EXPECT_EQ(GameController::ScoreBoard(both), GameController::yellowWins);
    MirrorBoard orange;
    for (int i = 0; i < 4; ++i) GameController::dropDisk(orange, 5, Mycell::Orange);
    EXPECT_EQ(GameController::ScoreBoard(orange), GameController::orangeWins);
}

TEST(DropDisk, FillsFromTheBottomRowAndRefusesAFullColumn) {
    MirrorBoard board;
    for (int i = 0; i < kRows; ++i) EXPECT_EQ(GameController::dropDisk(board, 4, Mycell::Yellow), kRows - 1 - i);
    const MirrorBoard full = board;
    EXPECT_EQ(GameController::dropDisk(board, 4, Mycell::Orange), -1);
    EXPECT_EQ(board, full);
}

TEST(LiteralSearch, DepthOneOnTheEmptyBoardTakesTheLaterOfTheTiedCentreColumns) {
    MirrorBoard board;
    std::vector<TopLine> top;
    // -2 is neither a column nor the -1 given when no column can be played, so a search that never
    // set the move would show.
    int move = -2;
    int score = 0;
    GameController::abMinimax(true, Mycell::Orange, 1, board, move, score, 1,
                              [&](int c, int s) { top.push_back({c, s}); });
    EXPECT_EQ(move, 10);
    EXPECT_EQ(score, 7);
    // Each score counts the windows through the new disk. Column 0 has one along the row, one
    // upright and one diagonal, 3 in all; column 3 has four, one and two, which makes 7.
    const std::vector<TopLine> expected = {{0, 3}, {1, 4}, {2, 5},  {3, 7},  {4, 7},  {5, 7},  {6, 7},
                                           {7, 7}, {8, 7}, {9, 7}, {10, 7}, {11, 5}, {12, 4}, {13, 3}};
    EXPECT_EQ(top, expected);
    EXPECT_EQ(board, MirrorBoard{}) << "the search leaves the board as it found it";
}

TEST(LiteralSearch, AWinAtOnceEndsTheTopLoopUnmovedAndWithoutItsLine) {
    // Three Orange at the bottom of columns 4-6: column 3 completes a line (column 7 too).
    MirrorBoard board;
    for (int c = 4; c <= 6; ++c) GameController::dropDisk(board, c, Mycell::Orange);
    std::vector<TopLine> top;
    int move = -2;
    int score = 0;
    GameController::abMinimax(true, Mycell::Orange, 2, board, move, score, 2,
                              [&](int c, int s) { top.push_back({c, s}); });
    // Column 7 would win as well, but the loop ends at the first win and never gets there, so the
    // later column is not preferred here as it is among ties.
    EXPECT_EQ(move, 3);
    EXPECT_EQ(score, GameController::orangeWins);
    ASSERT_EQ(top.size(), 3u) << "lines for columns 0 to 2 only";
    EXPECT_EQ(top[2].column, 2);
}

TEST(LiteralSearch, ANearWinIsMovedByDepthTimesColour) {
    // Yellow threatens a line at the bottom (columns 0-2, with 3 open); Orange to move at depth 2
    // in a column other than 3 lets Yellow win: -1000000 moved to -1000002.
    MirrorBoard board;
    for (int c = 0; c <= 2; ++c) GameController::dropDisk(board, c, Mycell::Yellow);
    std::vector<TopLine> top;
    int move = -2;
    int score = 0;
    GameController::abMinimax(true, Mycell::Orange, 2, board, move, score, 2,
                              [&](int c, int s) { top.push_back({c, s}); });
    // Orange has no win at once, so the top loop runs through all the columns and reports each.
    ASSERT_EQ(top.size(), 14u);
    for (const TopLine& line : top) {
        if (line.column != 3) {
            EXPECT_EQ(line.score, GameController::yellowWins - 2) << line.column;
        }
    }
    // Only column 3 blocks the line, as columns 0 to 2 already touch the board's left edge.
    EXPECT_EQ(move, 3);
    EXPECT_NE(score, GameController::yellowWins - 2);
}

TEST(LiteralSearch, ABoardWithNoPlayableColumnScoresTheStartingBest) {
    MirrorBoard board;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) GameController::dropDisk(board, c, (r + c / 2) % 2 ? Mycell::Orange : Mycell::Yellow);
    int move = 0;
    int score = 0;
    GameController::abMinimax(true, Mycell::Orange, 3, board, move, score, 3, {});
    EXPECT_EQ(move, -1);
    // With no column to try, the board itself is not evaluated. The best score keeps its starting
    // value, the worst one for the side to move: -10000000 when maximizing, 10000000 when
    // minimizing.
    EXPECT_EQ(score, -10000000);
    GameController::abMinimax(false, Mycell::Yellow, 3, board, move, score, 3, {});
    EXPECT_EQ(score, 10000000);
}

}  // namespace
}  // namespace c3d::minigames::test
