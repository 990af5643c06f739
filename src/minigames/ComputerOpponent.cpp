/*
 * Submits the position to a worker when the computer's turn comes, polls on later frames, and
 * drops the answer through the controller. pending_ records the game number and disk count the
 * question was asked for. If either has changed by the next update, cancel() discards the question
 * together with the worker's search, so an answer cannot land on another position.
 */
#include "minigames/ComputerOpponent.h"

#include <algorithm>
#include <chrono>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "minigames/AdvisorSearch.h"
#include "minigames/GameController.h"
#include "minigames/SearchWorker.h"

namespace c3d::minigames {

namespace {
double NowMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Defined here because the header only forward-declares SearchWorker, and destroying the
// unique_ptr member needs the complete type.
ComputerOpponent::ComputerOpponent() = default;
ComputerOpponent::~ComputerOpponent() = default;

int ComputerOpponent::computerPlayer() const {
    if (!playing_) return 0;
    return computerPlaysRed_ ? 1 : 2;
}

void ComputerOpponent::Play(bool againstComputer, bool computerPlaysRed) {
    cancel();
    playing_ = againstComputer;
    computerPlaysRed_ = computerPlaysRed;
    if (controller) controller->computerPlayer = computerPlayer();
}

void ComputerOpponent::cancel() {
    if (worker_) worker_->Cancel();
    pending_.reset();
}

void ComputerOpponent::onDestroy() { worker_.reset(); }

SearchRequest ComputerOpponent::RequestFor(const GameController& game) const {
    SearchRequest request;
    // With two people playing computerPlayer() is 0, so the side to move takes the searching role.
    const int me = computerPlayer() != 0 ? computerPlayer() : game.currentPlayer;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const std::int32_t v = game.board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // The game's row 0 is the lowest, while the search board is filled upside down: row 0
            // goes to kRows - 1. The searching side becomes Orange whatever its player number,
            // which matches the maximizing Orange request below.
            if (v != 0) request.board.set(kRows - 1 - r, c, v == me ? Mycell::Orange : Mycell::Yellow);
        }
    request.maximize = true;
    request.colour = Mycell::Orange;
    request.depth = std::clamp(strength, kMinStrength, kMaxStrength);
    return request;
}

void ComputerOpponent::update() {
    if (!controller) return;
    controller->computerPlayer = computerPlayer();
    // A game restarted, or a disk came from elsewhere: what was asked no longer applies.
    if (pending_ && (pending_->game != controller->gameNumber() || pending_->disks != controller->diskCount()))
        cancel();
    if (!playing_ || controller->currentPlayer != computerPlayer() || controller->Winner() != 0) return;
    if (!worker_) worker_ = std::make_unique<SearchWorker>(threads > 0 ? threads : SearchWorker::DefaultThreads());
    if (!pending_) {
        worker_->Submit(RequestFor(*controller));
        pending_ = Pending{controller->gameNumber(), controller->diskCount(), NowMilliseconds()};
        return;
    }
    if (engine().lockstepBackground()) worker_->Wait();  // the answer lands on a fixed frame
    if (auto finished = worker_->TryTake()) {
        const Pending asked = *pending_;
        pending_.reset();
        if (finished->result.move < 0) return;  // no column left: the board is full
        lastAnswerMs_ = NowMilliseconds() - asked.askedAt;
        controller->DropInColumn(finished->result.move);
    }
}

}  // namespace c3d::minigames
