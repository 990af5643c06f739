#pragma once
// Browser touches into the engine's input model. A browser names each finger with an
// identifier that can grow without bound; the engine numbers fingers as phones do, the lowest
// free id first, and reads phases per frame (Began, Moved, Stationary, Ended, Canceled).
//
// The first finger on an empty screen is also the pointer, as a touch screen's platform layer
// reports it: its touch-down presses the primary button at the finger, its moves move the
// pointer, its lift releases the button. A second finger is only a touch, so a pinch does not
// also click. Positions are engine pixels (origin bottom-left).
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Input.h"

namespace c3d::web {

enum class BrowserTouchPhase { Start, Move, End, Cancel };

class TouchTracker {
public:
    // Browsers follow a tap with mouse events of their own making, for pages that know no
    // touch; the finger was already the pointer, so mouse events this soon after a touch are
    // those and are dropped.
    static constexpr double kMouseAfterTouchMs = 800.0;

    // One changed touch of a touchstart / touchmove / touchend / touchcancel event, at the
    // page's clock `nowMs`.
    void Touch(long identifier, BrowserTouchPhase phase, glm::vec2 position, engine::Input& input, double nowMs = 0.0);
    // Whether a mouse event at `nowMs` is one the browser made up from a touch.
    [[nodiscard]] bool MouseFromTouch(double nowMs) const { return nowMs - lastTouchMs_ < kMouseAfterTouchMs; }
    // Called once per frame before the engine's frame: hands this frame's touch list to the
    // engine when a finger changed since the last call.
    void EndEvents(engine::Input& input);
    [[nodiscard]] int fingersDown() const { return static_cast<int>(fingers_.size()); }

private:
    int fingerIndex(long identifier);

    std::map<long, int> fingers_;  // browser identifier -> engine finger id
    std::vector<engine::Touch> touches_;
    bool changed_ = false;
    std::optional<long> pointerFinger_;  // the finger that is also the pointer
    double lastTouchMs_ = -1e300;
};

}  // namespace c3d::web
