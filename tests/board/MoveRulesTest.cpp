// Whether a side can move at all: the rule behind "no move left loses". It must agree with the
// move markers (what a person can tap) and, for Black, with the computer's own move lists: when
// the computer finds no move, the board must agree that Black cannot move. (The computer's White
// never steps backwards, so only its Black plays by the board's rules; it plays only Black
// against a person.)
#include <random>

#include "ai/CompactPosition.h"
#include "ai/MoveGeneration.h"
#include "board/MoveRules.h"
#include "BoardFixture.h"

namespace c3d::test {
namespace {

using MoveRulesTest = BoardFixture;

struct MoveCase {
    const char* why;
    const char* pieces;
    const char* side;
    bool canMove;
};
const MoveCase kMoveCases[] = {
    {"a man with an empty neighbour steps", "w@3,3 b@7,7", "White", true},
    {"a man steps backwards too", "w@0,7 b@1,6 b@2,5", "White", false},
    {"a cornered man whose only neighbour can be jumped", "w@0,0 b@1,1", "White", true},
    {"a cornered man behind a wall of two", "w@0,0 b@1,1 b@2,2", "White", false},
    {"own pieces block as well", "w@0,0 w@1,1 w@2,2 w@3,3 w@0,2 b@7,7", "White", true},
    {"queens never move on this board", "WQ@3,3 b@7,7", "White", false},
    {"a queen is jumped like a man", "b@7,7 WQ@6,6", "Black", true},
    {"Black cornered on its far row", "b@7,7 w@6,6 w@5,5", "Black", false},
    {"a side without pieces cannot move", "w@3,3", "Black", false},
    {"a landing square off the board is no jump", "b@7,0 w@6,1 w@5,2", "Black", false},
};

TEST_F(MoveRulesTest, WhetherASideCanMove) {
    for (const MoveCase& c : kMoveCases) {
        Start(c.pieces);
        EXPECT_EQ(HasLegalMove(board().g_pawns, c.side), c.canMove) << c.why;
    }
}

TEST_F(MoveRulesTest, AgreesWithTheMarkersAndTheComputerOnRandomPositions) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pieceKind(0, 8);
    int blocked = 0;
    for (int position = 0; position < 300; ++position) {
        // Crowded positions, so that blocked sides come up often.
        std::string pieces;
        for (int c = 0; c < kBoardSize; ++c)
            for (int r = (c % 2); r < kBoardSize; r += 2) {
                const int k = pieceKind(random);
                const char* kind = k < 3 ? "w" : k < 6 ? "b" : k == 6 ? "WQ" : k == 7 ? "BQ" : nullptr;
                if (kind) pieces += std::string(kind) + "@" + std::to_string(c) + "," + std::to_string(r) + " ";
            }
        Start(pieces);
        for (const char* side : {"White", "Black"}) {
            Game::s_player = side;
            bool anyMarker = false;
            for (engine::GameObject* piece : scene().FindGameObjectsWithTag(std::string(side) + "Pawn")) {
                const auto s = SquareOf(piece->transform().position());
                Select(s->column, s->row);
                anyMarker |= !Markers().empty();
            }
            Game::DestroyQuads(scene());
            const bool canMove = HasLegalMove(board().g_pawns, side);
            EXPECT_EQ(canMove, anyMarker) << side << " in " << pieces;
            if (std::string(side) == "Black") {
                const auto computer =
                    ai::MoveGeneration::ListOfMoves(ai::ConvertToInt1D(LiveCopy(board().g_pawns)), side);
                EXPECT_EQ(canMove, computer.has_value() && !computer->empty()) << side << " in " << pieces;
            }
            blocked += canMove ? 0 : 1;
        }
    }
    EXPECT_GT(blocked, 20) << "the positions should include many sides that cannot move";
}

}  // namespace
}  // namespace c3d::test
