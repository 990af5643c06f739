#include "engine/Input.h"

namespace engine {

bool Input::GetKeyDown(int keyCode) const {
    if (keyCode == kKeyCodeEscape) return GetKeyDown("escape");
    if (keyCode >= 32 && keyCode < 127) return GetKeyDown(std::string(1, static_cast<char>(keyCode)));
    return false;
}

float Input::GetAxis(std::string_view axis) const {
    if (axis == "Mouse X") return pointerDelta_.x * 0.1f;
    if (axis == "Mouse Y") return pointerDelta_.y * 0.1f;
    if (axis == "Mouse ScrollWheel") return wheel_.y * 0.1f;
    return 0.0f;
}

void Input::queueButtonDown(int button) {
    if (valid(button)) next_.down[idx(button)] = true;
}

void Input::queueButtonUp(int button) {
    if (valid(button)) next_.up[idx(button)] = true;
}

void Input::queueKeyDown(std::string_view name) { next_.keysDown.emplace_back(name); }
void Input::queueKeyUp(std::string_view name) { next_.keysUp.emplace_back(name); }

void Input::beginFrame() {
    const glm::vec2 previous = pointer_;
    if (next_.pointerSet) pointer_ = next_.pointer;
    pointerDelta_ = pointer_ - previous;
    for (std::size_t b = 0; b < kButtons; ++b) {
        down_[b] = next_.down[b];
        up_[b] = next_.up[b];
        // A press and a release queued for one frame read as down and up, not held.
        held_[b] = (held_[b] || next_.down[b]) && !next_.up[b];
    }
    wheel_ = next_.wheel;
    keysDown_.clear();
    keysUp_.clear();
    for (auto& k : next_.keysDown) {
        keysDown_.insert(k);
        keysHeld_.insert(k);
    }
    for (auto& k : next_.keysUp) {
        keysUp_.insert(k);
        keysHeld_.erase(k);
    }
    if (next_.touchesSet) {
        touches_ = std::move(next_.touches);
    } else {
        // Touches that ended last frame are gone; the rest stand still.
        std::vector<Touch> kept;
        for (Touch t : touches_) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = glm::vec2(0.0f);
            kept.push_back(t);
        }
        touches_ = std::move(kept);
    }
    overUi_ = false;
    next_ = Pending{};
    classifyPress();
}

void Input::classifyPress() {
    tap_ = false;
    if (down_[0]) {
        pressOpen_ = true;
        pressIsDrag_ = false;
        pressStart_ = pointer_;
    }
    if (!pressOpen_) return;
    // Once a drag, always a drag: coming back to the start does not make a tap of it.
    if (glm::distance(pointer_, pressStart_) >= kTapSlop || touches_.size() > 1) pressIsDrag_ = true;
    if (up_[0] || !held_[0]) {
        tap_ = up_[0] && !pressIsDrag_;
        pressOpen_ = false;
    }
}

void Input::consumePressForUi(int button) {
    if (!valid(button)) return;
    down_[idx(button)] = false;
    held_[idx(button)] = false;
    overUi_ = true;
    if (button == 0) {
        pressOpen_ = false;  // the widget's press: no tap or drag for the scene
        tap_ = false;
    }
}

}  // namespace engine
