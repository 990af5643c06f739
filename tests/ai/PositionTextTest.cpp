/*
 * Checks that a position survives the trip from text to cells and back, that bad text yields an
 * error instead of cells, and how a list of cells becomes move text.
 */
#include "ai/PositionText.h"

#include <gtest/gtest.h>

#include "Cells.h"

namespace c3d::ai {
namespace {

TEST(PositionText, StartTextIsTheStartPositionAndRoundTrips) {
    const ParsedPosition parsed = ParsePositionText(kStartPositionText);
    ASSERT_TRUE(parsed.cells) << parsed.error;
    Cells expected = test::CellsWith({});
    // Cells 8 and 26 are padding, so each run of 13 indices holds 12 men: 3 is a black man, 1 a
    // white one.
    for (int i = 0; i <= 12; ++i) if (i != 8) expected[i] = 3;
    for (int i = 22; i <= 34; ++i) if (i != 26) expected[i] = 1;
    EXPECT_EQ(*parsed.cells, expected);
    EXPECT_EQ(FormatPositionText(*parsed.cells), kStartPositionText);
}

TEST(PositionText, SkipsPaddingAndIgnoresSeparators) {
    const ParsedPosition parsed = ParsePositionText("W... .... /.... ..../.... ..../.... ...B");
    ASSERT_TRUE(parsed.cells) << parsed.error;
    EXPECT_EQ(*parsed.cells, test::CellsWith({{0, 2}, {34, 4}}));
}

TEST(PositionText, RejectsMalformedText) {
    // Empty, too short, too long, and a letter that stands for no piece.
    for (const char* text : {"", "bbbb", "bbbbbbbbbbbb........wwwwwwwwwwwww",
                             "bbbbbbbbbbbb........wwwwwwwwwwwx"}) {
        const ParsedPosition parsed = ParsePositionText(text);
        EXPECT_FALSE(parsed.cells) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
}

TEST(PositionText, MoveTextStopsAtTheFirstUnusedCell) {
    EXPECT_EQ(FormatMoveText(std::vector<int>{25, 21}), "25-21");
    // The first -1 ends the move, so a fixed-length buffer can be passed as it is.
    EXPECT_EQ(FormatMoveText(std::vector<int>{31, 23, 15, -1, -1}), "31-23-15");
}

}  // namespace
}  // namespace c3d::ai
