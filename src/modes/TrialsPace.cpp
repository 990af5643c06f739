#include "modes/TrialsPace.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "modes/AivsAi.h"

namespace c3d {

void TrialsPace::start() {
    if (button) button->label = Current().label;
}

void TrialsPace::NextPace() {
    s_pace = (s_pace + 1) % kPaces.size();
    if (button) button->label = Current().label;
    nextMoveAt_ = 0.0;  // the new pace starts with the next frame's move
    if (trials) trials->setEnabled(true);
}

void TrialsPace::lateUpdate() {
    if (!trials) return;
    const double interval = Current().secondsPerMove;
    if (interval <= 0.0) {
        if (!trials->enabled()) trials->setEnabled(true);
        return;
    }
    const double now = engine().time().time;
    if (trials->enabled()) {  // a move was due in this frame: the next one waits
        nextMoveAt_ = now + interval;
        trials->setEnabled(false);
    } else if (now + static_cast<double>(engine().time().deltaTime) >= nextMoveAt_) {
        trials->setEnabled(true);  // the next frame ends at or after the time the move is due
    }
}

}  // namespace c3d
