/*
 * Updates a list of current touches from each browser event, while the pointer finger's events
 * also go straight to the input queue as pointer moves and button 0. EndEvents hands the list over
 * once a frame, then drops lifted fingers and turns the rest stationary, so a frame's Touch calls
 * must come before it.
 */
#include "web/TouchTracker.h"

#include <algorithm>

namespace c3d::web {

int TouchTracker::fingerIndex(long identifier) {
    if (auto it = fingers_.find(identifier); it != fingers_.end()) return it->second;
    // With fingers 0 and 1 down, lifting 0 frees its id, and the next finger takes 0 again, not 2.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[identifier] = id;
    return id;
}

void TouchTracker::Touch(long identifier, BrowserTouchPhase phase, glm::vec2 position, engine::Input& input,
                         double nowMs) {
    input.setTouchSupported(true);
    lastTouchMs_ = nowMs;
    const bool known = fingers_.count(identifier) > 0;
    if (!known && phase != BrowserTouchPhase::Start) return;  // began before the page listened
    // Set only on an empty screen: if this finger lifts while another stays down, the remaining
    // one does not take over the pointer.
    if (phase == BrowserTouchPhase::Start && fingers_.empty()) pointerFinger_ = identifier;
    const int id = fingerIndex(identifier);
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const engine::Touch& t) { return t.fingerId == id; });
    if (it == touches_.end()) {
        touches_.push_back({id, engine::TouchPhase::Began, position, {0.0f, 0.0f}});
        it = touches_.end() - 1;
    }
    switch (phase) {
    case BrowserTouchPhase::Start: break;
    case BrowserTouchPhase::Move:
        // A finger that began this frame stays "began" until the engine has seen it.
        if (it->phase != engine::TouchPhase::Began) it->phase = engine::TouchPhase::Moved;
        // Several moves can arrive in one frame, so their steps add up: x from 10 to 12 to 15
        // gives 5.
        it->deltaPosition += position - it->position;
        break;
    case BrowserTouchPhase::End: it->phase = engine::TouchPhase::Ended; break;
    case BrowserTouchPhase::Cancel: it->phase = engine::TouchPhase::Canceled; break;
    }
    it->position = position;
    changed_ = true;

    if (pointerFinger_ == identifier) {
        input.queuePointerPosition(position);
        if (phase == BrowserTouchPhase::Start) input.queueButtonDown(0);
        if (phase == BrowserTouchPhase::End || phase == BrowserTouchPhase::Cancel) {
            input.queueButtonUp(0);
            pointerFinger_.reset();
        }
    }
    // The id is freed now, but the entry in touches_ stays until EndEvents so the engine gets to
    // see the last phase.
    if (phase == BrowserTouchPhase::End || phase == BrowserTouchPhase::Cancel) fingers_.erase(identifier);
}

void TouchTracker::EndEvents(engine::Input& input) {
    if (!changed_) return;  // the engine keeps standing fingers as stationary itself
    input.queueTouches(touches_);
    changed_ = false;
    std::vector<engine::Touch> kept;
    for (engine::Touch t : touches_) {
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        t.phase = engine::TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        kept.push_back(t);
    }
    touches_ = std::move(kept);
}

}  // namespace c3d::web
