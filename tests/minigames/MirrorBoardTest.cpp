// The mirror board's text form (the advisor's board debug line and the tools' input).
#include <gtest/gtest.h>

#include "minigames/GameController.h"
#include "minigames/MirrorBoard.h"

namespace c3d::minigames {
namespace {

TEST(MirrorBoard, TextFormShowsRowsFromTheTopAndReadsBack) {
    MirrorBoard board;
    GameController::dropDisk(board, 3, Mycell::Orange);
    GameController::dropDisk(board, 3, Mycell::Yellow);
    GameController::dropDisk(board, 13, Mycell::Orange);
    const std::string text = board.ToString();
    EXPECT_EQ(text.substr(text.size() - 14), "...O.........O");  // row 8, the bottom
    // The last 29 characters are row 7, one separator and row 8 (14 + 1 + 14), so this picks out
    // row 7, where the second disk in column 3 landed.
    EXPECT_EQ(text.substr(text.size() - 29, 14), "...Y..........");
    MirrorBoard back;
    ASSERT_TRUE(MirrorBoard::Parse(text, back));
    EXPECT_EQ(back, board);
}

TEST(MirrorBoard, MalformedTextIsRefusedAndLeavesTheBoard) {
    MirrorBoard board;
    GameController::dropDisk(board, 0, Mycell::Orange);
    const MirrorBoard before = board;
    const std::string good = MirrorBoard{}.ToString();
    // In turn: empty, one character short, one too many in two ways, an unknown cell character,
    // and a text of the right length with a slash where the second row's first cell belongs.
    for (const std::string& bad : {std::string(), good.substr(1), good + "/", good + ".", "x" + good.substr(1),
                                   good.substr(0, 14) + "//" + good.substr(16)}) {
        EXPECT_FALSE(MirrorBoard::Parse(bad, board)) << bad;
        EXPECT_EQ(board, before);
    }
}

}  // namespace
}  // namespace c3d::minigames
