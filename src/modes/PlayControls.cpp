/*
 * Makes each button ask before it acts, using the time of the first press. A press stores the
 * engine's time, a second one soon enough acts, and lateUpdate withdraws a question that has run
 * out. Opening one question closes the other, so at most one is pending.
 */
#include "modes/PlayControls.h"

#include "board/Board.h"
#include "board/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"

namespace c3d {

namespace {
// A negative time means no question is open, as 0.0 is a valid time. Asked at 10.0, a press at
// 13.0 still confirms; one at 13.5 asks anew.
bool Asked(double askedAt, double now) { return askedAt >= 0.0 && now - askedAt <= PlayControls::kConfirmSeconds; }
}  // namespace

void PlayControls::PressResign() {
    const double now = engine().time().time;
    if (Asked(resignAskedAt_, now)) {
        resignAskedAt_ = -1.0;
        Resign();
        return;
    }
    resignAskedAt_ = now;
    restartAskedAt_ = -1.0;
    if (resignButton) resignButton->label = kResignAsk;
    if (restartButton) restartButton->label = kRestartLabel;
}

void PlayControls::PressRestart() {
    const double now = engine().time().time;
    // A finished game needs no question: there is nothing left to lose.
    if (Asked(restartAskedAt_, now) || (board && board->GameOver())) {
        restartAskedAt_ = -1.0;
        Restart();
        return;
    }
    restartAskedAt_ = now;
    resignAskedAt_ = -1.0;
    if (restartButton) restartButton->label = kRestartAsk;
    if (resignButton) resignButton->label = kResignLabel;
}

void PlayControls::Resign() {
    if (!board || board->GameOver()) return;
    board->Resign(resigningSide ? resigningSide() : Game::s_player);
}

void PlayControls::Restart() {
    // Set before the reload is requested, so the turn is already right whenever the new game
    // starts.
    Game::s_player = startingSide;
    if (restart) {
        restart();
    } else {
        engine::Log::Error("PlayControls: the scene gave no way to restart");
    }
}

void PlayControls::lateUpdate() {
    const double now = engine().time().time;
    // The first test limits the label's reset to the frame in which an open question expires.
    if (resignAskedAt_ >= 0.0 && !Asked(resignAskedAt_, now)) {
        resignAskedAt_ = -1.0;
        if (resignButton) resignButton->label = kResignLabel;
    }
    if (restartAskedAt_ >= 0.0 && !Asked(restartAskedAt_, now)) {
        restartAskedAt_ = -1.0;
        if (restartButton) restartButton->label = kRestartLabel;
    }
    const bool over = board && board->GameOver();
    // Equality means the button's state is the opposite of the wanted one, so SetActive is called
    // only on a change: visible when over hides it, hidden when not over shows it.
    if (resignButton && resignButton->gameObject().activeSelf() == over) resignButton->gameObject().SetActive(!over);
}

}  // namespace c3d
