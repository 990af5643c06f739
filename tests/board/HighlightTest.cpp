// Move markers: which squares a selected piece gets, and the turn controller's selection check.
#include <algorithm>

#include "BoardFixture.h"

namespace c3d::test {
namespace {

using HighlightTest = BoardFixture;

// One row of the table. The board text places pieces as kind@column,row, with w and b for men and
// WQ and BQ for queens. The order of the expected squares does not matter, because both lists are
// sorted before they are compared.
struct MarkerCase {
    const char* why;
    const char* side;
    const char* board;
    Square selected;
    std::vector<Square> expected;
};

// For a man on (2,2) with an enemy on (3,3), the three empty diagonal neighbours give steps. The
// taken one gives the square behind it, (3+1, 3+1) = (4,4), provided that is empty and on the
// board.
const MarkerCase kMarkerCases[] = {
    {"corner man has one step", "White", "w@0,0", {0, 0}, {{1, 1}}},
    {"open man steps in all four directions", "White", "w@3,3", {3, 3}, {{2, 4}, {4, 4}, {2, 2}, {4, 2}}},
    {"man on the far row steps back only and stays a man", "White", "w@7,7", {7, 7}, {{6, 6}}},
    {"far-row man with the square behind taken has none", "White", "w@7,7 b@6,6 w@5,5", {7, 7}, {}},
    {"capture lands behind an enemy man", "White", "w@2,2 b@3,3", {2, 2}, {{1, 3}, {1, 1}, {3, 1}, {4, 4}}},
    {"occupied landing square stops the capture", "White", "w@2,2 b@3,3 b@4,4", {2, 2}, {{1, 3}, {1, 1}, {3, 1}}},
    {"landing square outside stops the capture", "White", "w@1,1 b@0,0", {1, 1}, {{0, 2}, {2, 2}, {2, 0}}},
    {"own neighbour is neither a step nor a capture", "White", "w@2,2 w@3,3 b@4,4", {2, 2}, {{1, 3}, {1, 1}, {3, 1}}},
    {"capture lands behind an enemy queen (the tag decides)", "White", "w@2,2 BQ@3,3", {2, 2}, {{1, 3}, {1, 1}, {3, 1}, {4, 4}}},
    {"own queen is no capture for a black man", "Black", "b@4,4 BQ@3,3", {4, 4}, {{5, 3}, {3, 5}, {5, 5}}},
    {"black man captures backwards", "Black", "b@4,4 w@5,5", {4, 4}, {{3, 3}, {5, 3}, {3, 5}, {6, 6}}},
    {"black man steps forward and back", "Black", "b@1,5", {1, 5}, {{0, 4}, {2, 4}, {0, 6}, {2, 6}}},
    {"a capture elsewhere does not restrict the steps", "White", "w@0,0 w@4,2 b@5,3", {0, 0}, {{1, 1}}},
    {"a white queen gets no markers", "White", "WQ@3,3", {3, 3}, {}},
    {"a black queen gets no markers", "Black", "BQ@3,3 w@2,2", {3, 3}, {}},
};

// Takes its argument by value, so the table row and the marker list keep their own order. Column
// comes first and row second, which gives each set of distinct squares just one order.
std::vector<Square> Sorted(std::vector<Square> v) {
    std::sort(v.begin(), v.end(), [](Square a, Square b) { return std::tie(a.column, a.row) < std::tie(b.column, b.row); });
    return v;
}

TEST_F(HighlightTest, MarkersFollowTheBoardRules) {
    for (const MarkerCase& c : kMarkerCases) {
        SCOPED_TRACE(c.why);
        // The side is static state shared by all rows, so each row sets it before its position is
        // loaded and no row depends on the one before.
        Game::s_player = c.side;
        Start(c.board);
        Select(c.selected.column, c.selected.row);
        EXPECT_EQ(Sorted(Markers()), Sorted(c.expected)) << "got " << Describe(Markers());
        for (engine::GameObject* m : scene().FindGameObjectsWithTag("Quad"))
            EXPECT_FLOAT_EQ(m->transform().position().y, Board::kMarkerHeight);
        // Markers are found by the tag "Quad". The template they are made from must not carry it,
        // or it would be counted and destroyed as a marker.
        EXPECT_EQ(parts.quadTemplate->tag(), "Untagged");
        // The board remembers the selection as (column, 0, row), so the height is zero even though
        // the piece itself stands higher.
        EXPECT_EQ(board().usedPawn, glm::vec3(static_cast<float>(c.selected.column), 0.0f,
                                              static_cast<float>(c.selected.row)));
    }
}

// "Green" matches neither side, so the white man on (3,3) gets nothing although all four of its
// neighbours are empty.
TEST_F(HighlightTest, NoSideToMoveMeansNoMarkers) {
    Game::s_player = "Green";
    Start("w@3,3");
    Select(3, 3);
    EXPECT_TRUE(Markers().empty());
    board().ShowPawnQuads(3, 0, 3, "Black");  // neither side's steps; no capture available
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(parts.quadTemplate->tag(), "Untagged");
}

// White is to move and has four markers on show. Picking the black man must be turned down before
// anything is cleared, so the player's earlier selection stays usable.
TEST_F(HighlightTest, WrongSideSelectionKeepsTheOldMarkers) {
    Start("w@3,3 b@6,6");
    Select(3, 3);
    ASSERT_EQ(Markers().size(), 4u);
    board().SetActivePawn(At(6, 6));
    game().CheckActivePawn();
    EXPECT_EQ(Markers().size(), 4u);
}

// A queen of the side to move passes the side check, unlike a piece of the wrong side. The man's
// markers are therefore cleared first, and since a queen gets none, the board ends with no markers
// at all.
TEST_F(HighlightTest, QueenSelectionRemovesMarkersAndShowsNone) {
    Start("w@3,3 WQ@6,0");
    Select(3, 3);
    ASSERT_EQ(Markers().size(), 4u);
    board().SetActivePawn(At(6, 0));
    game().CheckActivePawn();
    EXPECT_TRUE(Markers().empty());
}

// No frame runs between the call and the check, so removal may not wait for the end of a frame:
// code that looks for markers right afterwards must find none.
TEST_F(HighlightTest, DestroyQuadsRemovesMarkersAtOnceAndLeavesTheTemplate) {
    Start("w@3,3");
    Select(3, 3);
    Game::DestroyQuads(scene());
    EXPECT_TRUE(scene().FindGameObjectsWithTag("Quad").empty());
    Game::DestroyQuads(scene());  // the second finds nothing
    EXPECT_EQ(scene().Find("InstantiateQuad"), parts.quadTemplate);
    Select(3, 3);  // the template still makes markers
    EXPECT_EQ(Markers().size(), 4u);
}

}  // namespace
}  // namespace c3d::test
