/*
 * Keeps the four-in-a-row position and turns taps or computer moves into disks, all through
 * DropInColumn. Each drop updates two boards, board for the rules and aiBoard for the advisor,
 * then spawns the disk, switches the turn and starts the advisor. Depending on advisorRun the
 * advice is ready within the same call or is collected from a worker at the start of a later
 * update. hint_ holds advice for the current position, and submitted_ counts worker answers still
 * due.
 */
#include "minigames/GameController.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "minigames/AdvisorSearch.h"
#include "minigames/SearchWorker.h"

namespace c3d::minigames {

GameController::GameController() = default;

// A copy of a template controller takes its settings, never the running game's worker.
GameController::GameController(const GameController& other)
    : engine::Cloneable<GameController>(other),
      board(other.board),
      redObject(other.redObject),
      blueObject(other.blueObject),
      currentPlayer(other.currentPlayer),
      aiBoard(other.aiBoard),
      scoreOrig(other.scoreOrig),
      advisorRun(other.advisorRun),
      advisorDepth(other.advisorDepth),
      advisorThreads(other.advisorThreads),
      computerPlayer(other.computerPlayer) {}

GameController::~GameController() = default;

std::string GameController::DepthLine(int topDepth, int column, int score) {
    return "Depth: " + std::to_string(topDepth) + ", placing on: " + std::to_string(column) +
           ", score: " + std::to_string(score);
}

std::string GameController::MoveLine(int move, int score) {
    return "Move: " + std::to_string(move) + " | Score: " + std::to_string(score);
}

void GameController::start() {
    board = ShownBoard{};
    aiBoard = Board{};
    scoreOrig = ScoreBoard(aiBoard);
}

void GameController::update() {
    // Comes before the tap, so advice that has finished is published before a new disk makes it
    // outdated.
    collectAdvice();
    std::optional<engine::Ray> ray;
    if (engine().input().GetMouseButtonDown(0))
        if (const engine::Camera* camera = engine().mainCamera())
            ray = camera->ScreenPointToRay(engine().input().mousePosition());
    FrameStep(ray ? &*ray : nullptr);
}

void GameController::onDestroy() {
    worker_.reset();
    inFrame_.reset();
}

void GameController::FrameStep(const engine::Ray* tap) {
    // Any nonzero outcome ends play, a draw (-1) included.
    if (getWinner() != 0) return;
    if (tap) mousePressed(*tap);
}

// Uses the ray's origin alone: its world x picks the column, and the direction plays no part.
void GameController::mousePressed(const engine::Ray& ray) {
    // Truncation toward zero: (-1, 14) holds exactly the x that land on columns 0 to 13.
    // Anything else (a NaN too) is off the board; checking first keeps a huge x from
    // overflowing the conversion.
    const float x = ray.origin.x;
    if (!(x > -1.0f && x < static_cast<float>(tilesX))) return;
    if (currentPlayer == computerPlayer) return;  // the computer's turn: taps wait for it
    DropInColumn(static_cast<int>(x));
}

// Refuses a column that is full or off the board and then changes nothing. It does not test for a
// finished game or whose turn it is; the callers do that first.
bool GameController::DropInColumn(int column) {
    if (column < 0 || column >= tilesX) return false;
    const int row = findNextSpace(column);
    if (row < 0) return false;
    board[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = currentPlayer;
    // The advisor's board takes the disks of both players as Orange. A search that must tell them
    // apart has to start from board, as ComputerOpponent does.
    dropDisk(aiBoard, column, Mycell::Orange);
    ++diskCount_;
    // Must precede changeTurn, because the disk's colour comes from currentPlayer.
    spawnPlayerObject(column, row);
    changeTurn();
    return true;
}

// Row 0 is the lowest, so the first empty cell going up is where a disk lands; -1 means a full
// column or one off the board.
int GameController::findNextSpace(int x) const {
    if (x < 0 || x >= tilesX) return -1;
    for (int y = 0; y < tilesY; ++y)
        if (board[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 0) return y;
    return -1;
}

void GameController::spawnPlayerObject(int x, int y) {
    engine::GameObject* original = currentPlayer == 1 ? redObject : blueObject;
    if (!original) return;
    // Cells are one unit wide, so column 3, row 0 has its centre at (3.5, 0.5, 0).
    const glm::vec3 at{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f};
    engine::GameObject& disk = scene().Instantiate(*original, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    disk.SetActive(true);  // the templates wait hidden in the scene
    disks_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = &disk;
}

void GameController::changeTurn() {
    currentPlayer = currentPlayer == 1 ? 2 : 1;
    (void)getWinner();  // writes its line when the disk made one
    runAdvisor();
}

void GameController::runAdvisor() {
    // The old hint belonged to the position before this disk, so it goes even if the new search
    // finds no move.
    hint_.reset();
    SearchRequest request{aiBoard, true, Mycell::Orange, advisorDepth};
    switch (advisorRun) {
        case AdvisorRun::InFrameLiteral: {
            AdvisorResult result;
            // Writes the move and score through its reference arguments and reports each top
            // column to the callback, which logs it in debug mode.
            abMinimax(true, Mycell::Orange, advisorDepth, aiBoard, result.move, result.score,
                      advisorDepth, [&](int column, int score) {
                          if (g_debug) engine::Log::Info(DepthLine(advisorDepth, column, score));
                      });
            engine::Log::Info(MoveLine(result.move, result.score));
            engine::Log::Info(aiBoard.ToString());
            if (result.move >= 0) hint_ = result.move;
            return;
        }
        case AdvisorRun::InFrameFast:
            // Created on first use and then kept, so its table carries over from one disk to the
            // next.
            if (!inFrame_) inFrame_ = std::make_unique<FastAdvisor>();
            publish(inFrame_->Search(request), aiBoard);
            return;
        case AdvisorRun::Worker:
            if (!worker_)
                worker_ = std::make_unique<SearchWorker>(advisorThreads > 0 ? advisorThreads
                                                                            : SearchWorker::DefaultThreads());
            worker_->Submit(request);
            // Pairs with the decrement in collectAdvice; the difference tells whether a newer
            // position is still being searched.
            ++submitted_;
            return;
    }
}

// Gives fast and worker results the same log lines in the same order as the literal search. A
// negative move, when no column is left, sets no hint.
void GameController::publish(const AdvisorResult& result, const Board& searched) {
    if (g_debug)
        for (const TopLine& line : result.top) engine::Log::Info(DepthLine(advisorDepth, line.column, line.score));
    engine::Log::Info(MoveLine(result.move, result.score));
    engine::Log::Info(searched.ToString());
    if (result.move >= 0) hint_ = result.move;
}

void GameController::collectAdvice() {
    if (!worker_) return;
    // On a clock of its own the frame takes the searches of the last frame's disks, so that
    // their lines land on the same frame in every run.
    if (engine().lockstepBackground()) worker_->Wait();
    while (auto finished = worker_->TryTake()) {
        // With two disks dropped in quick succession the count is 2: the first answer leaves 1 and
        // its hint is cleared, the second leaves 0 and its hint stays.
        --submitted_;
        // The board line shows the board the search saw, as the in-frame search would.
        publish(finished->result, finished->request.board);
        // A hint belongs to the position on the board: an older search's stays hidden.
        if (submitted_ > 0) hint_.reset();
    }
}

bool GameController::advisorBusy() const { return worker_ && worker_->Busy(); }

// Blocks until the worker is done and publishes at once, without waiting for the next update.
void GameController::WaitForAdvisor() {
    if (!worker_) return;
    worker_->Wait();
    collectAdvice();
}

engine::GameObject* GameController::diskAt(int row, int column) const {
    if (row < 0 || row >= tilesY || column < 0 || column >= tilesX) return nullptr;
    return disks_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void GameController::Restart() {
    if (worker_) worker_->Cancel();
    // Goes back to zero along with the cancelled searches; a leftover count would make later hints
    // look outdated and keep them hidden.
    submitted_ = 0;
    hint_.reset();
    for (auto& row : disks_)
        for (engine::GameObject*& disk : row) {
            // A disk already removed elsewhere is not destroyed twice; its pointer is still
            // cleared.
            if (disk && !disk->removed()) scene().DestroyImmediate(*disk);
            disk = nullptr;
        }
    board = ShownBoard{};
    aiBoard = Board{};
    currentPlayer = 1;
    scoreOrig = ScoreBoard(aiBoard);
    diskCount_ = 0;
    // Lets ComputerOpponent notice the restart even when the new game has the same number of disks
    // as the one it asked about.
    ++gameNumber_;
}

// --- the winner test ----------------------------------------------------------------------------

std::int32_t GameController::checkTile(int y, int x) const {
    // Cells off the board read as empty, so getWinner can look three cells past an edge without
    // its own range checks.
    if (y < 0 || y >= tilesY || x < 0 || x >= tilesX) return 0;
    return board[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

WinningLine GameController::FindWinner() const { return FindLine(board); }
int GameController::Winner() const { return Outcome(board); }

// Returns the winning player, -1 for a full board without a line, or 0 while play can go on.
// Finding a line also writes a log line.
int GameController::getWinner() {
    // The three passes as the game writes them; FindWinner keeps the same order (tested).
    for (int y = 0; y < tilesY; ++y)
        for (int x = 0; x < tilesX; ++x) {
            const std::int32_t v = checkTile(y, x);
            // Neighbouring columns in one row: this pass finds horizontal lines, the next one
            // vertical lines.
            if (v != 0 && checkTile(y, x + 1) == v && checkTile(y, x + 2) == v && checkTile(y, x + 3) == v) {
                engine::Log::Info("Won Columns: " + std::to_string(v));
                return v;
            }
        }
    for (int y = 0; y < tilesY; ++y)
        for (int x = 0; x < tilesX; ++x) {
            const std::int32_t v = checkTile(y, x);
            if (v != 0 && checkTile(y + 1, x) == v && checkTile(y + 2, x) == v && checkTile(y + 3, x) == v) {
                engine::Log::Info("Won Rows: " + std::to_string(v));
                return v;
            }
        }
    for (int y = 0; y < tilesY; ++y)
        for (int x = 0; x < tilesX; ++x) {
            const std::int32_t v = checkTile(y, x);
            if (v == 0) continue;
            // Both diagonals are followed towards higher x, one falling and one rising, so each
            // line is found from its leftmost cell.
            if ((checkTile(y - 1, x + 1) == v && checkTile(y - 2, x + 2) == v && checkTile(y - 3, x + 3) == v) ||
                (checkTile(y + 1, x + 1) == v && checkTile(y + 2, x + 2) == v && checkTile(y + 3, x + 3) == v)) {
                engine::Log::Info("Won Diagnoals: " + std::to_string(v));
                return v;
            }
        }
    // Comes after the line passes, so a last disk that fills the board and completes a line counts
    // as a win, not a draw.
    for (const auto& row : board)
        for (const std::int32_t cell : row)
            if (cell == 0) return 0;
    return -1;
}

}  // namespace c3d::minigames
