#pragma once
// Four-in-a-row for two people on one device: a 14 × 9 upright board in the x–y plane, one
// world unit per cell, the lower-left corner of cell (0, 0) at the origin. A tap drops the
// current player's disk into the lowest free cell of the column under the pointer; four disks
// of one player in a row, a column or a diagonal end the game, a full board without one is a
// draw.
//
// Two boards: `board` is the shown one ([row][column], row 0 at the bottom, 0 empty, else the
// player's number), `aiBoard` the mirror board of the move advisor (MirrorBoard.h: row 0 at the
// top), into which EVERY disk goes as Orange whoever dropped it. After each disk the advisor
// searches the mirror board seven plies deep and writes its per-column scores and its choice to
// the debug log ("Depth: 7, placing on: c, score: d", "Move: m | Score: s", then the board);
// the game does not play its choice, the scene shows it as a hint.
//
// Where the advisor runs (`advisorRun`): in the frame, with the literal search or the fast one
// (same lines), or — as the game does — on a worker thread over a copy of the mirror board. The
// worker takes searches in the order of the disks; each search's lines are written at once,
// in order, by the first frame after it finished, so the lines of two searches never
// interleave and no frame waits for a search.
//
// Taps are read through the main camera: the column is the x of the pick ray's origin (the
// scene's camera is orthographic and looks along +z, so that x is the world x under the
// pointer), truncated toward zero.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "minigames/MirrorBoard.h"
#include "minigames/ShownBoard.h"

namespace engine {
class GameObject;
}

namespace c3d::minigames {

class FastAdvisor;
class SearchWorker;
struct AdvisorResult;

class GameController final : public engine::Cloneable<GameController> {
public:
    static constexpr int tilesX = kColumns;
    static constexpr int tilesY = kRows;
    static constexpr int maxDepth = 7;
    static constexpr int orangeWins = kOrangeWins;
    static constexpr int yellowWins = kYellowWins;

    using Mycell = minigames::Mycell;
    using Board = MirrorBoard;
    using ShownBoard = minigames::ShownBoard;

    enum class AdvisorRun { InFrameLiteral, InFrameFast, Worker };

    // --- fields, in the game's order -----------------------------------------------------------
    ShownBoard board{};
    engine::GameObject* redObject = nullptr;   // set in the scene: player 1's disk template
    engine::GameObject* blueObject = nullptr;  // set in the scene: player 2's disk template
    std::int32_t currentPlayer = 1;
    Board aiBoard;
    std::int32_t scoreOrig = 0;
    static inline bool g_debug = true;

    // --- set up by the scene, tools and tests ---------------------------------------------------
    AdvisorRun advisorRun = AdvisorRun::Worker;
    int advisorDepth = maxDepth;  // the search depth (the tools may ask for another)
    int advisorThreads = 0;       // worker mode: threads over root columns (0: a share of the cores)
    // The player (1 or 2) the computer plays, 0 for two people: taps are ignored on its turns.
    int computerPlayer = 0;

    GameController();
    GameController(const GameController& other);
    ~GameController() override;

    // --- the game's operations --------------------------------------------------------------------
    // The frame step after the camera's pick: nothing once there is a winner; else a tap drops
    // a disk. `tap` is the pick ray of a press in this frame, none without a press.
    void FrameStep(const engine::Ray* tap);
    void mousePressed(const engine::Ray& ray);
    // Steps 2–7 of a drop into `column` (the computer opponent drops through this): false when
    // the column is off the board or full.
    bool DropInColumn(int column);
    [[nodiscard]] int findNextSpace(int x) const;
    void spawnPlayerObject(int x, int y);
    void changeTurn();
    // The winner test of the shown board (writes its "Won …" debug line when there is a line):
    // the winner's number, -1 for a full board, 0 otherwise.
    int getWinner();
    [[nodiscard]] std::int32_t checkTile(int y, int x) const;
    // The same test without the debug line, with the line's cells.
    [[nodiscard]] WinningLine FindWinner() const;
    [[nodiscard]] int Winner() const;  // getWinner's result without the debug line

    // --- the mirror board and the literal advisor (static, as the game defines them) ------------
    static int dropDisk(Board& board, int column, Mycell color);
    static int ScoreBoard(const Board& board);
    // The literal minimax: exactly the game's algorithm, kept as the oracle of the fast search.
    // Writes "Depth: 7, …" to the debug log at the top (depth 7) while g_debug is set.
    static void abMinimax(bool maximizeOrMinimize, Mycell color, int depth, Board& board, int& move,
                          int& score);
    // The same with the top depth given and the top's per-column scores handed to onTop.
    static void abMinimax(bool maximizeOrMinimize, Mycell color, int depth, Board& board, int& move,
                          int& score, int topDepth, const std::function<void(int, int)>& onTop);

    // --- what the scene shows -------------------------------------------------------------------
    // The advisor's column for the position on the board, once its search has finished.
    [[nodiscard]] std::optional<int> hintColumn() const { return hint_; }
    [[nodiscard]] bool advisorBusy() const;
    // The disk objects on the board, [row][column] of the shown board (null where empty).
    [[nodiscard]] engine::GameObject* diskAt(int row, int column) const;
    // Empties both boards, removes the disks, player 1 to move; searches still queued are
    // dropped and a running one is abandoned (their lines are never written).
    void Restart();
    // Counts the games of this scene: Restart starts the next one (the opponent and the view
    // drop what belonged to the last).
    [[nodiscard]] std::uint64_t gameNumber() const { return gameNumber_; }
    [[nodiscard]] int diskCount() const { return diskCount_; }
    // Worker mode: blocks until every queued search has finished and its lines are written
    // (tests, tools and benchmarks; the game never calls it).
    void WaitForAdvisor();

    // The debug lines, as the game writes them.
    [[nodiscard]] static std::string DepthLine(int topDepth, int column, int score);
    [[nodiscard]] static std::string MoveLine(int move, int score);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void runAdvisor();
    void publish(const AdvisorResult& result, const Board& searched);
    void collectAdvice();

    std::unique_ptr<SearchWorker> worker_;
    std::unique_ptr<FastAdvisor> inFrame_;
    std::uint64_t submitted_ = 0;  // searches handed to the worker since the last restart
    std::optional<int> hint_;
    std::uint64_t gameNumber_ = 1;
    int diskCount_ = 0;
    std::array<std::array<engine::GameObject*, kColumns>, kRows> disks_{};
};

}  // namespace c3d::minigames
