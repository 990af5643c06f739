// Four-in-a-row in its own scene: taps through the orthographic camera, the falling disks, the
// advisor on its worker (lines in order, never interleaved, the hint arrow), the result with the
// winning line and the restart, and the game against the computer.
#include <memory>
#include <optional>
#include <tuple>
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
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "minigames/AdvisorSearch.h"
#include "minigames/ComputerOpponent.h"
#include "minigames/FallingDisk.h"
#include "minigames/FourInARowHud.h"
#include "minigames/GameController.h"
#include "scenes/MinigameScenes.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace c3d::minigames {
namespace {

using scenes::kFourInARow;
using scenes::kMainMenu;

// Loads the real scene and plays it through script lines given to a headless runner, so taps pass
// through the camera and the user interface as well as the controller. Tests that must look
// between two steps of a frame call the controller's FrameStep themselves.
class FourInARowScene : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll(engine.registry());
        // The back key test needs something to load in the main menu's slot; a scene with a single
        // object is enough.
        engine.registry().Register(kMainMenu, "MainManu", [](engine::Scene& s) { s.CreateObject("MenuStandIn"); });
        ASSERT_TRUE(engine.LoadSceneNow(kFourInARow));
        headless::RunnerOptions options;
        options.frameTime = 0.02f;
        options.out = &out;
        options.err = &err;
        runner = std::make_unique<headless::HeadlessRunner>(engine, options);
        controller = engine.scene().FindObjectOfType<GameController>();
        opponent = engine.scene().FindObjectOfType<ComputerOpponent>();
        hud = engine.scene().FindObjectOfType<FourInARowHud>();
        // The tests use these pointers unchecked. A fatal failure in SetUp keeps the test body
        // from running, so a missing object is reported rather than dereferenced.
        ASSERT_TRUE(controller && opponent && hud);
        // One frame lets the scene's objects start before a test touches them; the log is cleared
        // afterwards so that tests see only their own lines.
        Run("frames 1");
        log->clear();
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
    // bad script still run.
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        const headless::ScriptResult parsed = headless::ParseScript(in, "test");
        ASSERT_TRUE(parsed.script) << parsed.error;
        ASSERT_EQ(runner->Run(*parsed.script), 0) << err.str();
    }
    // The screen point over the middle of a column (any row will do: the column is the x).
    [[nodiscard]] glm::vec2 ScreenOfColumn(int column, float y = 4.5f) const {
        // Adding 0.5 aims at the middle of the cell: column 6 gives world x 6.5, well away from
        // the edges where rounding could pick a neighbour.
        const glm::vec3 s = engine.mainCamera()->WorldToScreenPoint({static_cast<float>(column) + 0.5f, y, 0.0f});
        return {s.x, s.y};
    }
    void TapColumn(int column) {
        const glm::vec2 p = ScreenOfColumn(column);
        Run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) texts.push_back(line.text);
        return texts;
    }

    // Members are destroyed in reverse order, so the log capture declared before the engine
    // outlives it.
    engine::ScopedLogCapture log;
    engine::Engine engine;
    std::ostringstream out, err;
    // Holds the engine and pointers to both streams, so it is declared after them and destroyed
    // before them.
    std::unique_ptr<headless::HeadlessRunner> runner;
    GameController* controller = nullptr;
    ComputerOpponent* opponent = nullptr;
    FourInARowHud* hud = nullptr;
};

// The controller reads the column from the ray's origin and never meets the ray with the board.
// That works only with an orthographic camera, whose rays run parallel and start at the x they
// point at.
TEST_F(FourInARowScene, ThePickRayOriginIsTheWorldXUnderThePointer) {
    const engine::Camera* camera = engine.mainCamera();
    ASSERT_TRUE(camera->orthographic);
    for (const float x : {0.01f, 3.5f, 7.25f, 13.99f})
        for (const float y : {0.2f, 4.5f, 8.8f}) {
            const glm::vec3 s = camera->WorldToScreenPoint({x, y, 0.0f});
            EXPECT_NEAR(camera->ScreenPointToRay({s.x, s.y}).origin.x, x, 1e-3f) << x << "," << y;
        }
}

TEST_F(FourInARowScene, ATapDropsADiskThatFallsIntoTheLowestFreeCell) {
    TapColumn(3);
    EXPECT_EQ(controller->board[0][3], 1);
    EXPECT_EQ(controller->aiBoard.at(8, 3), Mycell::Orange);
    engine::GameObject* disk = controller->diskAt(0, 3);
    ASSERT_NE(disk, nullptr);
    // A dropped disk carries the same name as its hidden template: RedDisk for player 1, BlueDisk
    // for player 2.
    EXPECT_EQ(disk->name(), "RedDisk");
    EXPECT_TRUE(disk->activeInHierarchy());
    EXPECT_GT(disk->transform().position().y, 2.0f) << "it starts above the board";
    Run("seconds 1");
    // Cell centres lie at column + 0.5 and row + 0.5, so row 0 of column 3 is (3.5, 0.5). The
    // comparison is exact, so a settled disk has to rest on the centre itself, not merely near it.
    EXPECT_EQ(disk->transform().position(), glm::vec3(3.5f, 0.5f, 0.0f));
    EXPECT_TRUE(disk->GetComponent<FallingDisk>()->settled());
    TapColumn(3);
    ASSERT_NE(controller->diskAt(1, 3), nullptr);
    EXPECT_EQ(controller->diskAt(1, 3)->name(), "BlueDisk");
    Run("seconds 1");
    EXPECT_EQ(controller->diskAt(1, 3)->transform().position(), glm::vec3(3.5f, 1.5f, 0.0f));
    // The templates stay hidden where nobody sees them.
    EXPECT_FALSE(engine.scene().FindIncludingInactive("RedDisk")->activeInHierarchy());
}

TEST_F(FourInARowScene, TapsOnTheOptionsPanelDropNothing) {
    // The tap does reach the option, as the check on the opponent shows; it just must not reach
    // the board behind the panel as well.
    Run("tap-object AgainstComputer");
    EXPECT_EQ(controller->diskCount(), 0);
    EXPECT_TRUE(opponent->playing());
}

TEST_F(FourInARowScene, TheAdvisorWritesItsLinesTheFrameAfterTheDiskAndTheArrowShowsItsColumn) {
    const engine::Ray ray = engine.mainCamera()->ScreenPointToRay(ScreenOfColumn(6));
    // Called directly instead of through the runner, because a whole scripted frame could already
    // collect the search's result and the empty log could not be seen.
    controller->FrameStep(&ray);  // the disk's frame step: the search goes to the worker
    EXPECT_TRUE(log->lines().empty()) << "the search runs off the frame";
    EXPECT_FALSE(controller->hintColumn().has_value());
    // The expected board is built apart from the controller, with the disk as Orange, as the
    // mirror holds it.
    MirrorBoard board;
    GameController::dropDisk(board, 6, Mycell::Orange);
    Run("frames 1");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 16u) << "fourteen Depth lines, the move, the board";
    EXPECT_EQ(lines[0].rfind("Depth: 7, placing on: 0, score: ", 0), 0u);
    EXPECT_EQ(lines[13].rfind("Depth: 7, placing on: 13, score: ", 0), 0u);
    ASSERT_EQ(lines[14].rfind("Move: ", 0), 0u);
    EXPECT_EQ(lines[15], board.ToString());
    // "Move: " is six characters long, so the number starts at index 6, and stoi stops at the
    // first character after it that is not part of the number.
    const int move = std::stoi(lines[14].substr(6));
    ASSERT_EQ(controller->hintColumn(), move);
    Run("frames 1");
    engine::GameObject* arrow = engine.scene().FindIncludingInactive("HintArrow");
    ASSERT_TRUE(arrow->activeInHierarchy());
    EXPECT_NEAR(arrow->transform().position().x, static_cast<float>(move) + 0.5f, 1e-4f);
    // Switched off by the player, the arrow goes.
    Run("tap-object ShowHint\nframes 1");
    EXPECT_FALSE(arrow->activeInHierarchy());
}

// Without lockstep (as in the window) the frame never waits: disks dropped while a search runs
// queue their searches, whose lines come out in disk order, one search's lines together.
TEST(FourInARowWorker, SearchesQueueBehindEachOtherAndTheirLinesNeverInterleave) {
    engine::ScopedLogCapture log;
    engine::Engine engine;
    auto& controller = engine.scene().CreateObject("GameController").AddComponent<GameController>();
    controller.advisorRun = GameController::AdvisorRun::Worker;
    controller.advisorThreads = 2;
    engine.Frame(0.02f);
    // Column 6 comes twice so that disks also stack. No four of these disks line up, so the game
    // stays open and each one is accepted.
    const std::vector<int> columns = {6, 7, 6, 2, 9};
    std::vector<MirrorBoard> boards;
    MirrorBoard mirror;
    for (const int c : columns) {
        engine::Ray ray;
        ray.origin = {static_cast<float>(c) + 0.5f, 4.5f, -10.0f};
        controller.FrameStep(&ray);  // one disk a frame, far faster than the searches
        GameController::dropDisk(mirror, c, Mycell::Orange);
        // Stores a copy of the mirror after each disk. Every search must report the board as it
        // was when its own disk fell, not as it stands once the later ones are in.
        boards.push_back(mirror);
    }
    // The frames never waited for the worker, so the log is complete only after this call.
    controller.WaitForAdvisor();
    // The lines of each search as the in-frame search writes them (the fast form, the literal
    // one's proven twin: AdvisorDifferentialTest).
    std::vector<std::string> expected;
    FastAdvisor fast;
    for (const MirrorBoard& b : boards) {
        const AdvisorResult r = fast.Search({b, true, Mycell::Orange, 7});
        // The number of top lines is not fixed at fourteen. The last board has Orange at the
        // bottom of columns 6, 7 and 9, so column 8 wins at once and ends the loop without a line
        // of its own.
        for (const TopLine& t : r.top) expected.push_back(GameController::DepthLine(7, t.column, t.score));
        expected.push_back(GameController::MoveLine(r.move, r.score));
        expected.push_back(b.ToString());
    }
    std::vector<std::string> actual;
    for (const auto& line : log->lines()) actual.push_back(line.text);
    EXPECT_EQ(actual, expected);
    // The hint must come from the last search. Its final line is the board, so the move is in the
    // line before that.
    EXPECT_EQ(controller.hintColumn(), std::optional<int>(std::stoi(expected[expected.size() - 2].substr(6))));
}

TEST_F(FourInARowScene, AWinShowsTheResultWithTheFourDisksAndPlayAgainStartsAfresh) {
    // Red builds a column in 2 while Blue plays 3.
    for (const int c : {2, 3, 2, 3, 2, 3, 2}) TapColumn(c);
    Run("seconds 1");
    EXPECT_EQ(controller->Winner(), 1);
    engine::GameObject* panel = engine.scene().FindIncludingInactive("ResultPanel");
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(engine.scene().Find("ResultText")->GetComponent<engine::Text>()->text, "Red wins");
    auto* line = engine.scene().Find("WinningLine")->GetComponent<engine::LineRenderer>();
    ASSERT_TRUE(line->visible);
    // The ends are the centres of rows 0 and 3 in column 2. The camera looks along +z, so z = -0.3
    // puts the line in front of the disks, which rest at z = 0.
    EXPECT_EQ(line->GetPosition(0), glm::vec3(2.5f, 0.5f, -0.3f));
    EXPECT_EQ(line->GetPosition(1), glm::vec3(2.5f, 3.5f, -0.3f));
    EXPECT_FALSE(engine.scene().FindIncludingInactive("HintArrow")->activeInHierarchy());
    // The four disks pulse; the others keep their size.
    bool pulsed = false;
    // A pulsing disk can pass through its normal size in a given frame, so up to 20 frames, 0.4
    // seconds of game time, are looked at before giving up.
    for (int i = 0; i < 20 && !pulsed; ++i) {
        Run("frames 1");
        pulsed = controller->diskAt(3, 2)->transform().localScale.x != 1.0f;
    }
    EXPECT_TRUE(pulsed);
    EXPECT_EQ(controller->diskAt(0, 3)->transform().localScale.x, 1.0f);
    // Taps are ignored now.
    TapColumn(8);
    EXPECT_EQ(controller->board[0][8], 0);
    Run("tap-object PlayAgain\nframes 1");
    EXPECT_EQ(controller->diskCount(), 0);
    EXPECT_EQ(controller->currentPlayer, 1);
    // The hidden template has the same name, yet it does not count here: this lookup, unlike
    // FindIncludingInactive, passes over inactive objects.
    EXPECT_EQ(engine.scene().Find("RedDisk"), nullptr) << "the disks are gone";
    EXPECT_FALSE(panel->activeInHierarchy());
    TapColumn(8);
    EXPECT_EQ(controller->board[0][8], 1);
}

TEST_F(FourInARowScene, AFullBoardWithoutALineIsADraw) {
    ShownBoard full{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            full[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ((r + c / 2) % 2) + 1;
    // Only the cells are set and no disk objects exist, so the result shown is drawn from the
    // board's numbers alone.
    controller->board = full;
    Run("frames 1");
    EXPECT_EQ(engine.scene().Find("ResultText")->GetComponent<engine::Text>()->text, "Draw");
    EXPECT_FALSE(engine.scene().Find("WinningLine")->GetComponent<engine::LineRenderer>()->visible);
}

TEST_F(FourInARowScene, TheBackKeyLoadsTheMainMenu) {
    Run("key escape");
    // Only the engine is asked here, since controller, opponent and hud point into the scene that
    // was just left.
    EXPECT_EQ(engine.activeSceneSlot(), kMainMenu);
}

TEST_F(FourInARowScene, TheComputerAnswersEachDiskAndTapsWaitOnItsTurn) {
    Run("tap-object AgainstComputer\nframes 1");
    ASSERT_EQ(opponent->computerPlayer(), 2);
    opponent->strength = 4;
    engine::Ray ray = engine.mainCamera()->ScreenPointToRay(ScreenOfColumn(6));
    // Stepping the controller alone keeps the opponent from answering, so the test can tap while
    // it is still the computer's turn.
    controller->FrameStep(&ray);  // the person's disk
    EXPECT_EQ(controller->currentPlayer, 2);
    // A tap on the computer's turn drops nothing.
    ray.origin = {0.5f, 4.5f, -10.0f};
    controller->FrameStep(&ray);
    EXPECT_EQ(controller->board[0][0], 0);
    EXPECT_EQ(controller->diskCount(), 1);
    Run("frames 2");
    EXPECT_EQ(controller->diskCount(), 2) << "the computer dropped its disk";
    EXPECT_EQ(controller->currentPlayer, 1);
    // Its disk is the search's choice on the board that tells the players apart.
    const std::string text = engine.scene().Find("TurnText")->GetComponent<engine::Text>()->text;
    EXPECT_EQ(text, "Your move (Red)");
}

TEST_F(FourInARowScene, TheComputerTakesAWinAndBlocksALine) {
    Run("tap-object AgainstComputer\nframes 1");
    opponent->strength = 3;
    // Blue (the computer) has three in column 9; Red threatens columns 0-2 on the bottom row.
    controller->board = {};
    // Each entry is column, row, player. The disk in column 12 gives Red four against Blue's
    // three, which fits Blue being next to move.
    for (const auto& [c, r, p] : std::vector<std::tuple<int, int, int>>{{9, 0, 2}, {9, 1, 2}, {9, 2, 2}, {0, 0, 1},
                                                                         {1, 0, 1}, {2, 0, 1}, {12, 0, 1}})
        controller->board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = p;
    controller->currentPlayer = 2;
    SearchRequest request = opponent->RequestFor(*controller);
    FastAdvisor fast;
    // Column 9 completes Blue's four, while column 3 would only stop Red; the search has to prefer
    // winning.
    EXPECT_EQ(fast.Search(request).move, 9) << "the win comes first";
    controller->board[2][9] = 0;  // no win now: Red's line must be blocked
    request = opponent->RequestFor(*controller);
    // Red's three start at the left edge, so column 3 is the only cell that completes them and the
    // only one that blocks.
    EXPECT_EQ(fast.Search(request).move, 3);
}

TEST_F(FourInARowScene, TheComputerPlayingRedOpensTheGame) {
    // The side is chosen before the computer is switched on, so it starts out as player 1 and
    // drops the first disk without waiting for a tap.
    Run("tap-object ComputerPlaysRed\ntap-object AgainstComputer\nframes 2");
    EXPECT_EQ(opponent->computerPlayer(), 1);
    EXPECT_EQ(controller->diskCount(), 1);
    EXPECT_EQ(controller->currentPlayer, 2);
}

}  // namespace
}  // namespace c3d::minigames
