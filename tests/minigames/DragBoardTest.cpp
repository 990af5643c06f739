// The drag-and-drop board in its own scene, driven through the headless runner as a player's
// pointer drives it: press on a piece, drag, release over a square.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunner.h"
#include "ScriptParser.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "minigames/G12Board.h"
#include "minigames/Piece.h"
#include "scenes/MinigameScenes.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace c3d::minigames {
namespace {

using scenes::kDragBoard;
using scenes::kMainMenu;

class DragBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll(engine.registry());
        // A stand-in main menu, so that the back key has somewhere to go in every build.
        engine.registry().Register(kMainMenu, "MainManu", [](engine::Scene& s) { s.CreateObject("MenuStandIn"); });
        ASSERT_TRUE(engine.LoadSceneNow(kDragBoard));
        headless::RunnerOptions options;
        options.frameTime = 0.02f;
        options.out = &out;
        options.err = &err;
        runner = std::make_unique<headless::HeadlessRunner>(engine, options);
        board = engine.scene().FindObjectOfType<G12Board>();
        ASSERT_NE(board, nullptr);
    }

    // Runs script lines through the runner, as a script file would.
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        const headless::ScriptResult parsed = headless::ParseScript(in, "test");
        ASSERT_TRUE(parsed.script) << parsed.error;
        ASSERT_EQ(runner->Run(*parsed.script), 0) << err.str();
    }
    void WaitForPieces() { Run("seconds 3.05"); }

    // The screen point over the middle of square (x, y) on the board's surface.
    [[nodiscard]] glm::vec2 ScreenOf(float x, float y) const {
        const engine::Camera* camera = engine.mainCamera();
        const glm::vec3 s = camera->WorldToScreenPoint({x - 3.5f, -0.15f, y - 3.5f});
        return {s.x, s.y};
    }
    static std::string Pixels(glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    void Drag(glm::vec2 from, glm::vec2 to) { Run("drag " + Pixels(from) + " " + Pixels(to) + " 6"); }
    void Drag(int x1, int y1, int x2, int y2) {
        Drag(ScreenOf(static_cast<float>(x1), static_cast<float>(y1)), ScreenOf(static_cast<float>(x2), static_cast<float>(y2)));
    }

    // The same gesture fed to the input queues frame by frame, checking that the press picked
    // the piece up (so that a refused drop is a refusal, not a missed press).
    void DragPicked(glm::ivec2 from, glm::vec2 to) {
        engine::Input& input = engine.input();
        const glm::vec2 start = ScreenOf(static_cast<float>(from.x), static_cast<float>(from.y));
        input.queuePointerPosition(start);
        input.queueButtonDown(0);
        runner->RunFrames(1);
        ASSERT_EQ(board->selectedPiece, board->pieceAt(from.x, from.y));
        ASSERT_NE(board->selectedPiece, nullptr);
        for (int i = 1; i <= 4; ++i) {
            input.queuePointerPosition(start + (to - start) * (static_cast<float>(i) / 4.0f));
            runner->RunFrames(1);
        }
        input.queueButtonUp(0);
        runner->RunFrames(1);
    }

    [[nodiscard]] int Count(bool white) {
        int n = 0;
        for (const Piece* p : engine.scene().FindObjectsOfType<Piece>()) n += p->IsWhite == white;
        return n;
    }
    [[nodiscard]] bool Occupied(int x, int y) const { return board->pieceAt(x, y) != nullptr; }
    [[nodiscard]] glm::vec3 StandingAt(int x, int y) const {
        return {static_cast<float>(x) - 3.5f, 0.0f, static_cast<float>(y) - 3.5f};
    }

    // Removes every piece, then places the ones given: "w@2,2 b@3,3" (w: the white side, green;
    // b: the black side, blue) — for positions the start never reaches.
    void Place(const std::string& text) {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if (Piece* p = board->pieceAt(x, y)) {
                    engine.scene().DestroyImmediate(p->gameObject());
                    board->pieces[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = nullptr;
                }
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            const bool white = token[0] == 'w';
            const int x = token[2] - '0';
            const int y = token[4] - '0';
            engine::GameObject& copy =
                engine.scene().Instantiate(*(white ? board->P1Piece : board->P2Piece), &board->gameObject());
            copy.SetActive(true);
            Piece* piece = copy.GetComponent<Piece>();
            board->pieces[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = piece;
            board->MovePiece(*piece, x, y);
        }
    }

    [[nodiscard]] bool WinShown() const { return board->WinPanel->activeInHierarchy(); }

    engine::ScopedLogCapture log;
    engine::Engine engine;
    std::ostringstream out, err;
    std::unique_ptr<headless::HeadlessRunner> runner;
    G12Board* board = nullptr;
};

TEST_F(DragBoardTest, PiecesAppearAfterThreeSecondsInTheGenerationOrder) {
    Run("frames 1");
    EXPECT_TRUE(log->contains("about to yield return WaitForSeconds(1)"));
    // The first seconds: nothing on the board, nothing to pick up, and no false victory.
    Drag(1, 3, 2, 4);
    Run("seconds 2.5");
    EXPECT_EQ(Count(true) + Count(false), 0);
    EXPECT_FALSE(WinShown());
    EXPECT_FALSE(log->contains("Green Win"));
    EXPECT_FALSE(log->contains("Blue Win"));
    Run("seconds 0.5");
    ASSERT_EQ(Count(true), 14);
    ASSERT_EQ(Count(false), 14);
    // Creation order: (1,3) (7,3), rows 0..2, (0,4) (6,4), rows 7..5.
    std::vector<glm::ivec2> expected = {{1, 3}, {7, 3}};
    for (int y = 0; y < 3; ++y)
        for (int x = y % 2; x < 8; x += 2) expected.push_back({x, y});
    expected.push_back({0, 4});
    expected.push_back({6, 4});
    for (int y = 7; y > 4; --y)
        for (int x = y % 2; x < 8; x += 2) expected.push_back({x, y});
    const std::vector<Piece*> pieces = engine.scene().FindObjectsOfType<Piece>();
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const glm::ivec2 sq = expected[i];
        EXPECT_EQ(pieces[i], board->pieceAt(sq.x, sq.y)) << i;
        EXPECT_EQ(pieces[i]->IsWhite, sq.y > 3) << "rows 4-7 are the white (green) side";
        EXPECT_EQ(pieces[i]->transform().position(), StandingAt(sq.x, sq.y));
        EXPECT_EQ(pieces[i]->transform().parent(), &board->transform()) << "the board owns its pieces";
    }
    EXPECT_FALSE(WinShown());
    EXPECT_TRUE(board->P1->activeInHierarchy());
    EXPECT_FALSE(board->P2->activeInHierarchy());
}

// What the board asks of its scene: the pick surface on the layer "Board" is exactly the 8 × 8
// squares from boardoffset, within the 25-unit pick of the main camera, and nothing else is on
// that layer; the two templates carry a Piece of their side but wait inactive, so that before
// the pieces appear the victory check finds no piece at all (and shows nothing), and after it
// finds only the 28 copies.
TEST_F(DragBoardTest, TheSceneGivesThePickItsSurfaceAndHidesTheTemplates) {
    std::vector<engine::GameObject*> onBoardLayer;
    for (engine::BoxCollider* box : engine.scene().FindObjectsOfType<engine::BoxCollider>(true))
        if (box->gameObject().layer() == G12Board::kBoardLayer) onBoardLayer.push_back(&box->gameObject());
    ASSERT_EQ(onBoardLayer.size(), 1u) << "one pick surface";
    engine::GameObject& surface = *onBoardLayer.front();
    const engine::BoxCollider* box = surface.GetComponent<engine::BoxCollider>();
    const glm::vec3 centre = surface.transform().position() + box->center;
    EXPECT_NEAR(centre.x - box->size.x / 2, board->boardoffset.x, 1e-5f);
    EXPECT_NEAR(centre.z - box->size.z / 2, board->boardoffset.z, 1e-5f);
    EXPECT_NEAR(box->size.x, 8.0f, 1e-5f);
    EXPECT_NEAR(box->size.z, 8.0f, 1e-5f);
    const glm::vec3 eye = engine.mainCamera()->transform().position();
    for (const float x : {0.0f, 8.0f})
        for (const float z : {0.0f, 8.0f}) {
            const glm::vec3 corner{board->boardoffset.x + x, centre.y + box->size.y / 2, board->boardoffset.z + z};
            EXPECT_LT(glm::length(corner - eye), G12Board::kPickLength) << "corner " << x << ", " << z;
        }

    ASSERT_NE(board->P1Piece, nullptr);
    ASSERT_NE(board->P2Piece, nullptr);
    EXPECT_TRUE(board->P1Piece->GetComponent<Piece>()->IsWhite);
    EXPECT_FALSE(board->P2Piece->GetComponent<Piece>()->IsWhite);
    for (engine::GameObject* original : {board->P1Piece, board->P2Piece})
        EXPECT_FALSE(original->activeInHierarchy()) << original->name() << " would count as a piece";
    Run("frames 5");
    EXPECT_TRUE(engine.scene().FindObjectsOfType<Piece>().empty());
    EXPECT_FALSE(WinShown());
    Run("seconds 3");
    EXPECT_EQ(engine.scene().FindObjectsOfType<Piece>().size(), 28u);
    EXPECT_FALSE(WinShown());
    EXPECT_FALSE(board->P1Piece->activeInHierarchy());
    EXPECT_FALSE(board->P2Piece->activeInHierarchy());
}

TEST_F(DragBoardTest, ADraggedPieceFloatsUnderThePointerAndSnapsOntoALegalSquare) {
    WaitForPieces();
    Piece* piece = board->pieceAt(6, 4);
    ASSERT_NE(piece, nullptr);
    // Press and move half-way by hand (the input queues a device feeds), look, then release.
    engine::Input& input = engine.input();
    input.queuePointerPosition(ScreenOf(6, 4));
    input.queueButtonDown(0);
    runner->RunFrames(1);
    ASSERT_EQ(board->selectedPiece, piece);
    input.queuePointerPosition(ScreenOf(5.5f, 3.5f));
    runner->RunFrames(1);
    const glm::vec3 floating = piece->transform().position();
    EXPECT_NEAR(floating.x, 5.5f - 3.5f, 0.01f);
    EXPECT_NEAR(floating.z, 3.5f - 3.5f, 0.01f);
    EXPECT_NEAR(floating.y, -0.15f + 1.0f, 0.01f) << "one unit above the board";
    input.queuePointerPosition(ScreenOf(5, 3));
    runner->RunFrames(1);
    input.queueButtonUp(0);
    runner->RunFrames(1);
    EXPECT_EQ(board->pieceAt(5, 3), piece);
    EXPECT_FALSE(Occupied(6, 4));
    EXPECT_EQ(piece->transform().position(), StandingAt(5, 3));
    EXPECT_EQ(board->selectedPiece, nullptr);
    // The turn passed: the black (blue) side is to move, its indicator shows.
    EXPECT_FALSE(board->isWhite);
    EXPECT_FALSE(board->isWhiteTurn);
    Run("frames 1");
    EXPECT_FALSE(board->P1->activeInHierarchy());
    EXPECT_TRUE(board->P2->activeInHierarchy());
}

TEST_F(DragBoardTest, RefusedDropsPutThePieceBackAndKeepTheTurn) {
    WaitForPieces();
    struct Case {
        const char* why;
        glm::ivec2 from;
        glm::vec2 to;  // screen point of the release
    };
    const Case cases[] = {
        {"onto a piece of its own side", {6, 4}, ScreenOf(7, 5)},
        {"onto an opponent", {6, 4}, ScreenOf(7, 3)},
        {"onto a light square", {6, 4}, ScreenOf(6, 3)},
        {"two squares straight on", {6, 4}, ScreenOf(6, 2)},
        {"back onto its own square", {6, 4}, ScreenOf(6, 4)},
        {"over empty space beside the board", {6, 4}, ScreenOf(10, 4)},
        {"far off the board, behind it", {1, 5}, ScreenOf(1, 30)},
    };
    for (const Case& c : cases) {
        Piece* piece = board->pieceAt(c.from.x, c.from.y);
        ASSERT_NE(piece, nullptr) << c.why;
        const PieceGrid before = board->pieces;
        DragPicked(c.from, c.to);
        EXPECT_EQ(board->pieces, before) << c.why;
        EXPECT_EQ(piece->transform().position(), StandingAt(c.from.x, c.from.y)) << c.why;
        EXPECT_TRUE(board->isWhite) << c.why << ": the same side is still to move";
        EXPECT_EQ(board->selectedPiece, nullptr) << c.why;
        EXPECT_EQ(Count(true) + Count(false), 28) << c.why;
    }
}

TEST_F(DragBoardTest, PressesThatPickNothingUpMoveNothing) {
    WaitForPieces();
    const PieceGrid before = board->pieces;
    Drag(3, 3, 4, 4);                         // an empty square
    Drag(1, 3, 2, 4);                         // a piece of the side not to move
    Drag(ScreenOf(-3, 4), ScreenOf(5, 3));    // beside the board
    EXPECT_EQ(board->pieces, before);
    EXPECT_TRUE(board->isWhite);
}

TEST_F(DragBoardTest, CaptureRemovesTheJumpedPieceAndAContinuedCaptureKeepsTheTurn) {
    WaitForPieces();
    // White (green) on (2,2) can jump (3,3) to (4,4), and from there (5,5) to (6,6).
    Place("w@2,2 b@3,3 b@5,5 b@0,7");
    board->isWhite = board->isWhiteTurn = true;
    Piece* white = board->pieceAt(2, 2);
    Drag(2, 2, 4, 4);
    EXPECT_EQ(board->pieceAt(4, 4), white);
    EXPECT_FALSE(Occupied(3, 3));
    EXPECT_EQ(Count(false), 2) << "the jumped piece is removed from the scene";
    EXPECT_TRUE(board->isWhite) << "the capturing piece can capture again: white moves again";
    EXPECT_TRUE(board->hasKilled);
    Drag(4, 4, 6, 6);
    EXPECT_EQ(board->pieceAt(6, 6), white);
    EXPECT_EQ(Count(false), 1);
    EXPECT_FALSE(board->isWhite) << "no further capture: the turn passes";
    EXPECT_FALSE(board->hasKilled);
}

TEST_F(DragBoardTest, ACaptureBackwardsCountsAndAStepAfterACaptureEndsTheTurn) {
    WaitForPieces();
    // Black's man captures backwards (up the board); it could capture again, so black keeps
    // the move, but black then steps with another piece: a step never grants another move.
    Place("b@2,2 w@3,3 w@5,5 b@0,0 w@7,7");
    board->isWhite = board->isWhiteTurn = false;
    Drag(2, 2, 4, 4);
    EXPECT_FALSE(Occupied(3, 3));
    EXPECT_FALSE(board->isWhite) << "black moves again";
    Drag(0, 0, 1, 1);
    EXPECT_TRUE(Occupied(1, 1));
    EXPECT_TRUE(board->isWhite) << "the step passed the turn, though the capturer still could capture";
}

TEST_F(DragBoardTest, CaptureIsNotCompulsory) {
    WaitForPieces();
    Place("w@2,2 b@3,3 w@6,6 b@0,7");
    board->isWhite = board->isWhiteTurn = true;
    Drag(6, 6, 7, 5);
    EXPECT_TRUE(Occupied(7, 5)) << "another piece may step while a capture is available";
    EXPECT_TRUE(Occupied(3, 3));
    EXPECT_FALSE(board->isWhite);
}

TEST_F(DragBoardTest, KingsMoveAndCaptureLikeMen) {
    WaitForPieces();
    Place("w@2,2 b@3,3 b@7,7");
    Piece* king = board->pieceAt(2, 2);
    king->IsKing = true;
    board->isWhite = board->isWhiteTurn = true;
    Drag(2, 2, 5, 5);  // no flying moves
    EXPECT_EQ(board->pieceAt(2, 2), king);
    Drag(2, 2, 4, 4);
    EXPECT_EQ(board->pieceAt(4, 4), king);
    EXPECT_FALSE(Occupied(3, 3));
}

TEST_F(DragBoardTest, TheLastPieceTakenShowsTheVictoryTextAndPlayGoesOn) {
    WaitForPieces();
    struct Case {
        const char* why;
        const char* position;
        bool whiteToMove;
        glm::ivec2 from, to;
        const char* text;
    };
    const Case cases[] = {
        {"the last black piece", "w@2,2 b@3,3 w@7,7", true, {2, 2}, {4, 4}, "Green Win"},
        {"the last white piece", "b@5,5 w@4,4 b@0,0", false, {5, 5}, {3, 3}, "Blue Win"},
    };
    for (const Case& c : cases) {
        Place(c.position);
        board->isWhite = board->isWhiteTurn = c.whiteToMove;
        board->WinPanel->SetActive(false);
        log->clear();
        Drag(c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_TRUE(WinShown()) << c.why;
        EXPECT_EQ(board->WinText->text, c.text) << c.why;
        EXPECT_TRUE(log->contains(c.text)) << c.why;
        // The check runs every frame: the line is written again, and the winner may move on.
        log->clear();
        Run("frames 3");
        EXPECT_EQ(log->count(c.text), 3u) << c.why;
        EXPECT_FALSE(board->isWhite == c.whiteToMove) << c.why << ": the turn passed after the capture";
    }
}

TEST_F(DragBoardTest, HitPointsTruncateTowardZero) {
    // The board's corner is at boardoffset; distances from it are truncated, not floored.
    const glm::vec3 corner = board->boardoffset;
    EXPECT_EQ(board->SquareOfHit(corner + glm::vec3(-0.5f, 0.0f, 0.2f)), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(board->SquareOfHit(corner + glm::vec3(8.0f, 0.0f, 7.9f)), glm::vec2(8.0f, 7.0f));
    EXPECT_EQ(board->SquareOfHit(corner + glm::vec3(3.99f, 0.0f, 0.01f)), glm::vec2(3.0f, 0.0f));
}

TEST_F(DragBoardTest, TheBackKeyLoadsTheMainMenu) {
    Run("frames 2\nkey escape");
    EXPECT_EQ(engine.activeSceneSlot(), kMainMenu);
    EXPECT_NE(engine.scene().Find("MenuStandIn"), nullptr);
}

TEST_F(DragBoardTest, PlayAgainStartsTheSceneAfresh) {
    WaitForPieces();
    Place("w@2,2 b@3,3");
    board->isWhite = board->isWhiteTurn = true;
    Drag(2, 2, 4, 4);
    ASSERT_TRUE(WinShown());
    Run("tap-object PlayAgain\nseconds 3.1");
    board = engine.scene().FindObjectOfType<G12Board>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(Count(true), 14);
    EXPECT_EQ(Count(false), 14);
    EXPECT_FALSE(WinShown());
}

// A whole game through the headless runner: each side captures when it can (the capture that
// can go on first), else steps at random, every move a "drag" as a person makes it, until one
// side has no piece left. C3D_WRITE_DRAG_SCRIPT=FILE writes the game as a script
// (tests/minigames/scripts/drag-board-game.txt was made so).
TEST_F(DragBoardTest, AWholeGamePlayedByDraggingEndsInAVictory) {
    std::string script =
        "# A whole game on the drag board, every move dragged; made by DragBoardTest.\nload DragBoard\nseconds 3.05\n";
    WaitForPieces();
    std::mt19937 random(8);
    int moves = 0;
    while (!WinShown() && moves < 800) {
        struct Move {
            glm::ivec2 from, to;
            int rank;
        };
        std::vector<Move> options;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                Piece* p = board->pieceAt(x, y);
                if (!p || p->IsWhite != board->isWhite) continue;
                for (const int d : {1, 2})
                    for (const int sx : {-1, 1})
                        for (const int sy : {-1, 1}) {
                            const glm::ivec2 to{x + d * sx, y + d * sy};
                            if (!p->validMove(board->pieces, x, y, to.x, to.y)) continue;
                            // Otherwise the step that comes closest to an opponent, so that
                            // the game closes in.
                            int nearest = 99;
                            for (int ox = 0; ox < 8; ++ox)
                                for (int oy = 0; oy < 8; ++oy)
                                    if (Piece* o = board->pieceAt(ox, oy); o && o->IsWhite != p->IsWhite)
                                        nearest = std::min(nearest, std::max(std::abs(ox - to.x), std::abs(oy - to.y)));
                            options.push_back({{x, y}, to, d == 2 ? 100 : -nearest});
                        }
            }
        ASSERT_FALSE(options.empty()) << "the side to move is stuck after " << moves << " moves";
        int best = -1000;
        for (const Move& m : options) best = std::max(best, m.rank);
        std::vector<Move> top;
        for (const Move& m : options)
            if (m.rank == best) top.push_back(m);
        const Move m = top[random() % top.size()];
        const int before = Count(true) + Count(false);
        const glm::vec2 a = ScreenOf(static_cast<float>(m.from.x), static_cast<float>(m.from.y));
        const glm::vec2 b = ScreenOf(static_cast<float>(m.to.x), static_cast<float>(m.to.y));
        const std::string line = "drag " + std::to_string(std::lround(a.x)) + " " + std::to_string(std::lround(a.y)) +
                                 " " + std::to_string(std::lround(b.x)) + " " + std::to_string(std::lround(b.y)) + " 6";
        Run(line);
        script += line + "\n";
        ASSERT_EQ(board->pieceAt(m.to.x, m.to.y) != nullptr, true) << line;
        ASSERT_EQ(Count(true) + Count(false), before - (m.rank == 100 ? 1 : 0)) << line;
        ++moves;
    }
    ASSERT_TRUE(WinShown()) << moves << " moves; pieces left " << Count(true) << " / " << Count(false);
    const std::string text = board->WinText->text;
    EXPECT_TRUE(text == "Green Win" || text == "Blue Win") << text;
    EXPECT_EQ(text == "Green Win", Count(false) == 0);
    EXPECT_EQ(text == "Blue Win", Count(true) == 0);
    script += "expect-log " + text + "\n";
    if (const char* path = std::getenv("C3D_WRITE_DRAG_SCRIPT")) {
        std::ofstream file(path);
        file << script;
    }
}

}  // namespace
}  // namespace c3d::minigames
