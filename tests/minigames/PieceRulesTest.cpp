// The drag board's piece rules: the move test, the capture test and the neighbour test, on small
// positions; and Piece against its literal twin Piece1 on random positions, for every input.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/Piece.h"
#include "minigames/Piece1.h"

namespace c3d::minigames {
namespace {

// Pieces that live outside any scene (the tests only read their flags).
class Position {
public:
    // "w@3,3 b@4,4 W@..." : w / b a white / black man, W / B a king, on (x, y).
    explicit Position(const std::string& text) {
        // Each token takes exactly five characters: the kind at i, x at i + 2 and y at i + 4. In
        // "w@3,3 b@4,4" the first piece is read at i = 0, the space is skipped at 5, and the
        // second piece starts at 6. The text must be well formed, with one digit from 0 to 7 for
        // each coordinate, since nothing here checks it.
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == ' ') {
                ++i;
                continue;
            }
            const char kind = text[i];
            const int x = text[i + 2] - '0';
            const int y = text[i + 4] - '0';
            i += 5;
            auto piece = std::make_unique<Piece>();
            // Lower and upper case carry the rank and the letter carries the side, so 'W' sets
            // both flags and 'b' sets neither.
            piece->IsWhite = kind == 'w' || kind == 'W';
            piece->IsKing = kind == 'W' || kind == 'B';
            // The grid gets the raw pointer before the move below, which leaves piece null. The
            // object stays at its address on the heap when owned_ grows, so the pointer remains
            // valid as long as this Position lives.
            grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = piece.get();
            owned_.push_back(std::move(piece));
        }
    }
    // Dereferences the square without a check, so it may only be asked for a square that the text
    // filled.
    [[nodiscard]] const Piece& at(int x, int y) const {
        return *grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    // The braces set every square to null, which is how an empty square is told from an occupied
    // one.
    PieceGrid grid{};

private:
    std::vector<std::unique_ptr<Piece>> owned_;
};

// One question to validMove: may the piece on (x1, y1) go to (x2, y2)? The position must put a
// piece on (x1, y1), because the test calls the method on that piece.
struct MoveCase {
    const char* why;
    const char* position;
    int x1, y1, x2, y2;
    bool valid;
};
constexpr MoveCase kMoveCases[] = {
    {"white man steps forward", "w@3,3", 3, 3, 4, 4, true},
    {"white man steps backward", "w@3,3", 3, 3, 2, 2, true},
    {"white man steps back to the right", "w@3,3", 3, 3, 4, 2, true},
    {"black man steps backward (up)", "b@3,3", 3, 3, 2, 4, true},
    {"black man steps forward", "b@3,3", 3, 3, 4, 2, true},
    {"two squares along a row", "w@3,3", 3, 3, 5, 3, false},
    {"two squares along a column", "w@3,3", 3, 3, 3, 5, false},
    {"three squares diagonally", "w@3,3", 3, 3, 6, 6, false},
    {"one square straight ahead", "w@3,3", 3, 3, 3, 4, false},
    {"onto an occupied square", "w@3,3 b@4,4", 3, 3, 4, 4, false},
    {"capture over an opponent", "w@3,3 b@4,4", 3, 3, 5, 5, true},
    {"capture backwards", "w@3,3 b@2,2", 3, 3, 1, 1, true},
    {"black captures a white king", "b@5,5 W@4,4", 5, 5, 3, 3, true},
    {"jump over an empty square", "w@3,3", 3, 3, 5, 5, false},
    {"jump over a piece of the same side", "w@3,3 w@4,4", 3, 3, 5, 5, false},
    {"capture onto an occupied square", "w@3,3 b@4,4 b@5,5", 3, 3, 5, 5, false},
    {"a king moves like a man", "W@3,3", 3, 3, 2, 2, true},
    {"a king does not fly", "W@1,1", 1, 1, 4, 4, false},
    {"a target off the board", "w@7,7", 7, 7, 8, 8, false},
};

TEST(PieceRules, ValidMove) {
    for (const MoveCase& c : kMoveCases) {
        const Position p(c.position);
        // The copy holds pointers, so comparing it afterwards shows a piece moved, added or taken
        // off the board, but not a changed flag on a piece.
        const PieceGrid before = p.grid;
        EXPECT_EQ(p.at(c.x1, c.y1).validMove(p.grid, c.x1, c.y1, c.x2, c.y2), c.valid) << c.why;
        EXPECT_EQ(p.grid, before) << c.why << ": the test changes nothing";
    }
}

// The two answers are independent. With "w@3,3 b@4,4 b@5,5" the landing square (5, 5) is taken, so
// there is a neighbour but no capture; with "w@3,3 b@4,2" a capture to (5, 1) is open, but the
// neighbour lies on the side a white man's scan leaves out.
struct ScanCase {
    const char* why;
    const char* position;
    int x, y;
    bool captureNow;  // isForceMoveN
    bool neighbour;   // isForceMove
};
constexpr ScanCase kScanCases[] = {
    {"opponent up-right, room behind", "w@4,4 b@5,5", 4, 4, true, true},
    {"the same for a black man (captures need no direction)", "b@4,4 w@5,5", 4, 4, true, false},
    {"landing square taken: no capture, still a neighbour", "w@3,3 b@4,4 b@5,5", 3, 3, false, true},
    {"neighbour only down-right: a white man's scan looks up", "w@3,3 b@4,2", 3, 3, true, false},
    {"a black man's scan looks down", "b@3,3 w@4,2", 3, 3, true, true},
    {"on column 1 nothing is captured towards lower x", "w@1,3 b@0,4 b@0,2", 1, 3, false, false},
    {"white man on row 5: the neighbour test wants y <= 4", "w@3,5 b@4,6", 3, 5, true, false},
    {"a white king scans both ways", "W@3,3 b@4,2", 3, 3, true, true},
    {"a black king scans both ways", "B@3,3 w@4,4", 3, 3, true, true},
    {"landing square off the board", "w@6,6 b@7,7", 6, 6, false, false},
    {"own piece next to it", "w@3,3 w@4,4", 3, 3, false, false},
    {"alone", "w@3,3", 3, 3, false, false},
};

// Both scans start from the same piece and the same untouched position, so a row that fails in one
// column only points at that scan.
TEST(PieceRules, CaptureAndNeighbourScans) {
    for (const ScanCase& c : kScanCases) {
        const Position p(c.position);
        EXPECT_EQ(p.at(c.x, c.y).isForceMoveN(p.grid, c.x, c.y), c.captureNow) << c.why;
        EXPECT_EQ(p.at(c.x, c.y).isForceMove(p.grid, c.x, c.y), c.neighbour) << c.why;
    }
}

// Piece1 is the literal form: for random positions, every piece, every target square on the
// board (and a margin off it), the three tests agree.
TEST(PieceRules, PieceAndItsLiteralTwinAgreeEverywhere) {
    // A fixed seed, with plain remainders instead of a library distribution, gives the same
    // positions on every run, so a reported mismatch can be repeated.
    std::mt19937 random(13);
    // These totals guard against empty agreement: two forms that refused everything would also
    // match each other.
    std::size_t accepted = 0, captures = 0;
    for (int round = 0; round < 400; ++round) {
        // Declared inside the round, so the pieces live exactly as long as the grid that points at
        // them.
        std::vector<std::unique_ptr<Piece>> owned;
        PieceGrid grid{};
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                // About 35 squares in 100 get a piece, some 22 on the board. That leaves both
                // neighbours to capture and empty squares to land on.
                if (random() % 100 >= 35) continue;
                auto piece = std::make_unique<Piece>();
                piece->IsWhite = random() % 2 == 0;
                piece->IsKing = random() % 5 == 0;
                grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = piece.get();
                owned.push_back(std::move(piece));
            }
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                const Piece* piece = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                if (!piece) continue;
                // The twin never stands on the grid. It takes over the two flags and is told its
                // square, so both forms read the same board, on which the original piece occupies
                // (x, y).
                Piece1 twin;
                twin.IsWhite = piece->IsWhite;
                twin.IsKing = piece->IsKing;
                ASSERT_EQ(piece->isForceMoveN(grid, x, y), twin.isForceMoveN(grid, x, y)) << x << "," << y;
                ASSERT_EQ(piece->isForceMove(grid, x, y), twin.isForceMove(grid, x, y)) << x << "," << y;
                captures += piece->isForceMoveN(grid, x, y);
                // From -1 to 8 each way gives 100 targets for each piece: the 64 squares, its own
                // among them, and 36 just outside the board, where both forms have to answer
                // without reading past the grid.
                for (int x2 = -1; x2 <= 8; ++x2)
                    for (int y2 = -1; y2 <= 8; ++y2) {
                        const bool a = piece->validMove(grid, x, y, x2, y2);
                        ASSERT_EQ(a, twin.validMove(grid, x, y, x2, y2))
                            << x << "," << y << " -> " << x2 << "," << y2;
                        accepted += a;
                    }
            }
    }
    // Set as floors rather than exact counts, these only show that the random boards produced
    // plenty of legal moves and open captures.
    EXPECT_GT(accepted, 1000u);
    EXPECT_GT(captures, 100u);
}

}  // namespace
}  // namespace c3d::minigames
