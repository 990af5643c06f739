// Square numbers, move text, FEN and the board's rules as the notation reads them.
#include <gtest/gtest.h>

#include "ai/PositionText.h"
#include "comforts/Fen.h"
#include "comforts/MoveNotation.h"
#include "comforts/MoveReplay.h"
#include "comforts/PlayRules.h"
#include "comforts/SquareNumbers.h"

namespace c3d::comforts {
namespace {

using ai::Constants;

// Helper for tests whose FEN is meant to be good. It uses EXPECT, since ASSERT can't be used in a
// function that returns a value, so a bad FEN marks the test as failed and the caller goes on with
// a default BoardSetup instead of reading an empty optional.
BoardSetup FenSetup(std::string_view fen) {
    ParsedFen parsed = ParseFen(fen);
    EXPECT_TRUE(parsed.setup) << fen << ": " << parsed.error.message;
    return parsed.setup.value_or(BoardSetup{});
}

TEST(PdnSquares, NumbersFollowThePositionTextBothWays) {
    struct Case {
        int number;
        ColumnRow square;
        int cell;
    };
    // Numbers run from the top row down, four to a row, while cells leave one index of padding
    // after every eight squares. So cell = n - 1 + (n - 1) / 8: square 8 is cell 7, square 9 skips
    // cell 8 and is cell 9, and square 32 is 31 + 3 = cell 34.
    constexpr Case kCases[] = {
        {1, {1, 7}, 0},   {4, {7, 7}, 3},   {5, {0, 6}, 4},   {8, {6, 6}, 7},   {9, {1, 5}, 9},
        {12, {7, 5}, 12}, {13, {0, 4}, 13}, {17, {1, 3}, 18}, {21, {0, 2}, 22}, {24, {6, 2}, 25},
        {25, {1, 1}, 27}, {29, {0, 0}, 31}, {32, {6, 0}, 34},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(SquareOfNumber(c.number), c.square) << c.number;
        EXPECT_EQ(NumberOfSquare(c.square.column, c.square.row), c.number) << c.number;
        EXPECT_EQ(CellOfNumber(c.number), c.cell) << c.number;
        EXPECT_EQ(NumberOfCell(c.cell), c.number) << c.number;
    }
    // Every number: the position text's n-th character is square n, and the three forms agree.
    for (int n = 1; n <= kSquareCount; ++n) {
        // Takes the start board as a template and clears just the positive codes, so that cells
        // holding zero or less, whatever StartSetup put there, stay as they are. One white queen
        // then marks the square under test.
        ai::Cells cells = StartSetup(ai::Side::White).cells;
        for (int& code : cells)
            if (code > 0) code = Constants::Empty;
        cells[static_cast<std::size_t>(CellOfNumber(n))] = Constants::WhiteQueenNumber;
        const std::string text = ai::FormatPositionText(cells);
        // The queen is the sole 'W' in the text, so its index shows which square the cell stands
        // for. The text has no padding, which is why the index is n - 1 and not the cell number.
        EXPECT_EQ(text.find('W'), static_cast<std::size_t>(n - 1)) << n;
        const glm::vec2 v = ai::ConvertToVector2(CellOfNumber(n));
        EXPECT_EQ(SquareOfNumber(n), (ColumnRow{static_cast<int>(v.x), static_cast<int>(v.y)})) << n;
    }
    for (int bad : {0, 33, -1}) EXPECT_FALSE(SquareOfNumber(bad)) << bad;
    // Playable squares have an even column + row, as 1 + 7 for square 1 or 0 + 0 for square 29.
    // Here 1 + 0 is odd, so the square has no number although it lies on the board.
    EXPECT_FALSE(NumberOfSquare(1, 0)) << "a square no piece stands on";
    EXPECT_FALSE(NumberOfSquare(8, 8));
    // The four gaps in the cell numbering, one after each group of eight squares, plus an index
    // below the range. They must give no number rather than that of a neighbour.
    for (int padding : {8, 17, 26, 35, -1}) EXPECT_FALSE(NumberOfCell(padding)) << padding;
}

TEST(PdnSquares, StartPutsBlackOnOneToTwelveAndWhiteOnTwentyOneToThirtyTwo) {
    // The side given to StartSetup is the side to move. It doesn't show in the position text,
    // which holds the pieces alone.
    EXPECT_EQ(ai::FormatPositionText(StartSetup(ai::Side::Black).cells), ai::kStartPositionText);
}

TEST(PdnMoveText, FormatsAndReadsStepsAndChains) {
    struct Case {
        const char* text;
        MoveText move;
    };
    // The flag is true for a capture and picks the separator, 'x' or '-'. A capture lists each
    // landing square, so 26x17x10x1 is one move with three jumps.
    const Case kCases[] = {
        {"22-18", {{22, 18}, false}},
        {"15x22", {{15, 22}, true}},
        {"15x22x29", {{15, 22, 29}, true}},
        {"26x17x10x1", {{26, 17, 10, 1}, true}},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FormatMove(c.move), c.text);
        const ParsedMove parsed = ParseMove(c.text);
        // Has to stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.move) << c.text << ": " << parsed.error;
        EXPECT_EQ(*parsed.move, c.move) << c.text;
    }
}

TEST(PdnMoveText, RejectsWhatIsNotAMoveWithAReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The messages are compared whole, so rewording one in the parser breaks this table. A number
    // outside 1 to 32 is reported as an unknown square, even with three digits, while text of the
    // wrong shape is quoted back in full. Only captures may name more than two squares.
    constexpr Case kCases[] = {
        {"22-33", "unknown square 33 (squares are 1 to 32)"},
        {"0-4", "unknown square 0 (squares are 1 to 32)"},
        {"123-4", "unknown square 123 (squares are 1 to 32)"},
        {"22", "'22' names only one square"},
        {"22-18-15", "'22-18-15': a step goes from one square to the next"},
        {"1-5x9", "'1-5x9' mixes - and x"},
        {"a1-b2", "'a1-b2' is not a move (squares joined by - or x)"},
        {"22:18", "'22:18' is not a move (squares joined by - or x)"},
        {"22-", "'22-' is not a move (squares joined by - or x)"},
    };
    for (const Case& c : kCases) {
        const ParsedMove parsed = ParseMove(c.text);
        EXPECT_FALSE(parsed.move) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

TEST(PdnFen, ReadsSideListsKingsAndRanges) {
    struct Case {
        const char* fen;
        const char* position;  // position text
        ai::Side toMove;
    };
    // K belongs to the one number after it: in W31,24,K14 square 14 becomes 'W', and 31 and 24
    // stay 'w'. The lists may come in either order, be empty, hold ranges or contain spaces, and a
    // final full stop is accepted.
    constexpr Case kCases[] = {
        {"B:W21-32:B1-12", "bbbbbbbbbbbb........wwwwwwwwwwww", ai::Side::Black},
        {"W:W29,25,21,18,15:B13,8,6,5,4", "...bbb.b....b.w..w..w...w...w...", ai::Side::White},
        {"W:W31,24,K14:BK29,22,16", ".............W.b.....b.w....B.w.", ai::Side::White},
        {"W:B1:W32", "b..............................w", ai::Side::White},  // lists in either order
        {" W : W 32 : B 1 .", "b..............................w", ai::Side::White},
        {"B:W:B1", "b...............................", ai::Side::Black},  // an empty list
    };
    for (const Case& c : kCases) {
        const ParsedFen parsed = ParseFen(c.fen);
        ASSERT_TRUE(parsed.setup) << c.fen << ": " << parsed.error.message;
        EXPECT_EQ(ai::FormatPositionText(parsed.setup->cells), c.position) << c.fen;
        EXPECT_EQ(parsed.setup->toMove, c.toMove) << c.fen;
    }
}

TEST(PdnFen, FormatsWhatItReads) {
    // These texts are already in the form FormatFen writes: White's list first, numbers rising and
    // each square written singly. A range such as W21-32 would not come back as typed, because the
    // BoardSetup keeps the pieces and not the way they were listed.
    for (const char* fen : {"W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12",
                            "B:W9,K30:BK1,20", "W:W:B5"}) {
        EXPECT_EQ(FormatFen(FenSetup(fen)), fen);
    }
}

TEST(PdnFen, MalformedTextNamesTheCharacterAtFault) {
    struct Case {
        const char* fen;
        std::size_t offset;
        const char* message;
    };
    // Offsets count from zero and point at the item at fault, or at the end of the text when
    // something is still expected. In "W:W1,1:B2" the second 1 is at offset 5, whereas a backwards
    // range such as 5-2 is reported at its first number, offset 3. A square may be given once
    // across both lists, so "W:W1:B1" fails at offset 6.
    constexpr Case kCases[] = {
        {"", 0, "the side to move must be W or B"},
        {"X:W1:B2", 0, "the side to move must be W or B"},
        {"W", 1, "expected ':' after the side to move"},
        {"W:W1", 4, "expected ':' and the second list"},
        {"W:Q1:B2", 2, "a list must start with W or B"},
        {"W:W1:W2", 5, "the white list comes twice"},
        {"W:W33:B1", 3, "unknown square 33 (squares are 1 to 32)"},
        {"W:W0:B1", 3, "unknown square 0 (squares are 1 to 32)"},
        {"W:W1,1:B2", 5, "square 1 is given twice"},
        {"W:W1:B1", 6, "square 1 is given twice"},
        {"W:W1,:B2", 5, "expected a square number"},
        {"W:W5-2:B9", 3, "the range runs backwards"},
        {"W:W1:B2 x", 8, "unexpected text after the two lists"},
        {"W:W1:B2,Q9", 8, "expected a square number"},
    };
    for (const Case& c : kCases) {
        const ParsedFen parsed = ParseFen(c.fen);
        EXPECT_FALSE(parsed.setup) << c.fen;
        EXPECT_EQ(parsed.error.offset, c.offset) << c.fen;
        EXPECT_EQ(parsed.error.message, c.message) << c.fen;
    }
}

TEST(PdnRules, StepsAndJumpsGoInEveryDirectionAndOnlyAJumpThatCanGoOnKeepsTheTurn) {
    struct Case {
        const char* why;
        const char* fen;
        int from;
        int to;
        bool legal;
        bool captured;
        bool kept;
    };
    // A capture alone doesn't keep the turn. With Black on 17 and 9, the man from 22 lands on 13
    // and can next jump 9 to reach 6, so the turn is kept. After 18x25 nothing is left to jump and
    // the turn passes.
    constexpr Case kCases[] = {
        {"a man steps forwards", "W:W22:B1", 22, 18, true, false, false},
        {"a man steps backwards", "W:W22:B1", 22, 26, true, false, false},
        {"a step onto a piece", "W:W22,18:B1", 22, 18, false, false, false},
        {"a jump backwards", "W:W18:B22", 18, 25, true, true, false},
        {"a jump that can go on keeps the turn", "W:W22:B17,9", 22, 13, true, true, true},
        {"a jump over an own piece", "W:W22,18:B1", 22, 15, false, false, false},
        {"a jump over nothing", "W:W22:B1", 22, 15, false, false, false},
        {"a piece of the other side", "W:W22:B1", 1, 5, false, false, false},
        {"a queen does not move", "W:WK22:B1", 22, 18, false, false, false},
        {"two squares along a row", "W:W22:B1", 22, 24, false, false, false},
    };
    for (const Case& c : kCases) {
        TurnState state{FenSetup(c.fen).cells, FenSetup(c.fen).toMove};
        // PlayStep changes the state it is given, so a copy is needed to show that a refused step
        // leaves board, side and score alone.
        const TurnState before = state;
        const StepOutcome out = PlayStep(state, c.from, c.to, QueenMoves::Never);
        EXPECT_EQ(out.legal, c.legal) << c.why << ": " << out.why;
        if (!c.legal) {
            EXPECT_EQ(state, before) << c.why << ": an illegal step changes nothing";
            EXPECT_FALSE(out.why.empty()) << c.why;
            continue;
        }
        EXPECT_EQ(out.captured, c.captured) << c.why;
        EXPECT_EQ(out.kept, c.kept) << c.why;
        // This works because White is to move in every legal case of the table: a kept turn stays
        // with White, any other goes to Black. A new case with Black to move would need its own
        // expectation.
        EXPECT_EQ(state.toMove, c.kept ? ai::Side::White : ai::Side::Black) << c.why;
        EXPECT_EQ(state.whiteScore, c.captured ? 1 : 0) << c.why;
    }
}

TEST(PdnRules, ChainsReplayAsOneMoveAndAKeptTurnMayBeDeclined) {
    // White's man on 22 jumps 17 and then 9; Black then moves (its man on 1).
    TurnState state{FenSetup("W:W22:B17,9,1").cells, ai::Side::White};
    // The man lands on 13 and then on 6. From 6 the man on 1 can't be jumped, since the landing
    // would be off the board, so the turn ends there.
    PlayedMove chain = PlayMove(state, *ParseMove("22x13x6").move, QueenMoves::Never);
    ASSERT_TRUE(chain.legal) << chain.why;
    EXPECT_EQ(state.whiteScore, 2);
    EXPECT_EQ(state.toMove, ai::Side::Black) << "no third jump: the turn passes";

    // "22x6" leaves out the landing on 13: the only chain of jumps there is found.
    TurnState shortened{FenSetup("W:W22:B17,9,1").cells, ai::Side::White};
    PlayedMove found = PlayMove(shortened, *ParseMove("22x6").move, QueenMoves::Never);
    ASSERT_TRUE(found.legal) << found.why;
    // The played move carries the landing squares that were filled in, not the short text that was
    // read, and the resulting state equals that of the full chain.
    EXPECT_EQ(FormatMove(found.move), "22x13x6");
    EXPECT_EQ(shortened, state);

    // A jump that could go on, then the other side moves: the capturing side declined.
    TurnState declined{FenSetup("W:W22:B17,9,1").cells, ai::Side::White};
    ASSERT_TRUE(PlayMove(declined, *ParseMove("22x13").move, QueenMoves::Never).legal);
    // From 13 the man on 9 could still be jumped, so White keeps the turn. The next move shows who
    // uses it: a man of Black's means that White declined.
    EXPECT_TRUE(declined.kept);
    PlayedMove reply = PlayMove(declined, *ParseMove("1-5").move, QueenMoves::Never);
    ASSERT_TRUE(reply.legal) << reply.why;
    EXPECT_EQ(reply.turn, TurnKind::Declined);
    EXPECT_EQ(reply.side, ai::Side::Black);
    EXPECT_EQ(declined.toMove, ai::Side::White);

    // The kept turn going on with another man.
    TurnState other{FenSetup("W:W22,32:B17,9,1").cells, ai::Side::White};
    ASSERT_TRUE(PlayMove(other, *ParseMove("22x13").move, QueenMoves::Never).legal);
    PlayedMove another = PlayMove(other, *ParseMove("32-27").move, QueenMoves::Never);
    ASSERT_TRUE(another.legal) << another.why;
    EXPECT_EQ(another.turn, TurnKind::Kept);
    EXPECT_EQ(another.side, ai::Side::White);
    EXPECT_EQ(other.toMove, ai::Side::Black) << "a step never keeps the turn";

    // Wrong: a chain whose second landing is no jump; a shortened capture with two roads.
    TurnState broken{FenSetup("W:W22:B17,9,1").cells, ai::Side::White};
    // The first jump, 22x13, is legal alone, but 9 is next to 13 and occupied, so the second part
    // fails. The whole move must then be undone.
    PlayedMove bad = PlayMove(broken, *ParseMove("22x13x9").move, QueenMoves::Never);
    EXPECT_FALSE(bad.legal);
    EXPECT_EQ(broken, (TurnState{FenSetup("W:W22:B17,9,1").cells, ai::Side::White})) << "nothing of it is played";
    // From 30 to 14 one road jumps 25 and 17 by way of 21, the other jumps 26 and 18 by way of 23.
    // Each takes different men, so the short text can't be resolved and the move is refused.
    TurnState twoRoads{FenSetup("W:W30:B25,17,26,18").cells, ai::Side::White};
    PlayedMove ambiguous = PlayMove(twoRoads, *ParseMove("30x14").move, QueenMoves::Never);
    EXPECT_FALSE(ambiguous.legal);
    EXPECT_NE(ambiguous.why.find("more than one chain"), std::string::npos) << ambiguous.why;
}

}  // namespace
}  // namespace c3d::comforts
