/*
 * Each SDL event is translated once into two views of the same input: calls that queue pointer,
 * button, wheel, key and touch data on the engine, and a small pointer state kept in window units
 * for ImGui. Sizes must be set before positions convert correctly, since both mouse and finger
 * coordinates are scaled by them. Touches differ from the rest: events only update a list, and
 * EndEvents hands that list over once per frame. The UI side is read separately, through a button
 * query that clears what it reports.
 */
#include "desktop/InputMapper.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

namespace c3d::desktop {

std::string EngineKeyName(const char* sdlKeyName) {
    std::string name = sdlKeyName ? sdlKeyName : "";
    // The cast to unsigned char matters: tolower is undefined for negative char values, which
    // UTF-8 key names can contain.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

namespace {
// SDL numbers buttons 1 left, 2 middle, 3 right; the engine 0 left, 1 right, 2 middle.
int engineButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}
}  // namespace

void InputMapper::setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // Clamping to at least 1 keeps the division below finite when a window reports a zero size.
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    drawableSize_ = glm::max(drawableSize, glm::ivec2(1));
    scale_ = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
}

// Scales to pixels and flips y. With a 1280x720 window and a 2560x1440 drawable, (100, 20) becomes
// (200, 1400).
glm::vec2 InputMapper::toEngine(float windowX, float windowY) const {
    return {windowX * scale_.x, (static_cast<float>(windowSize_.y) - windowY) * scale_.y};
}

int InputMapper::fingerIndex(std::int64_t sdlFinger) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    // With ids 0 and 1 in use, lifting finger 0 frees its id, so the next new finger gets 0, not
    // 2.
    int id = 0;  // the lowest free id, as phones number fingers
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

void InputMapper::Handle(const SDL_Event& e, engine::Input& input, bool keysToEngine) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        uiPointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        input.queuePointerPosition(toEngine(uiPointer_.x, uiPointer_.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uiPointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        // The position is queued ahead of the button, so the press or release is preceded by the
        // place where it happened.
        input.queuePointerPosition(toEngine(uiPointer_.x, uiPointer_.y));
        const int b = engineButton(e.button.button);
        // Other buttons, such as side buttons, still move the pointer but go no further; b indexes
        // three-element arrays below.
        if (b < 0) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down) {
            input.queueButtonDown(b);
            // This latch is not cleared by the release, which lets a click shorter than a frame
            // reach ImGui.
            uiPressed_[static_cast<std::size_t>(b)] = true;
        } else {
            input.queueButtonUp(b);
        }
        uiHeld_[static_cast<std::size_t>(b)] = down;
        break;
    }
    case SDL_MOUSEWHEEL: {
        float dx = static_cast<float>(e.wheel.x), dy = static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        input.queueWheel({dx, dy});
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::string name = EngineKeyName(SDL_GetKeyName(e.key.keysym.sym));
        if (name.empty() || (!keysToEngine && name != "escape")) break;
        if (e.type == SDL_KEYDOWN) {
            // Auto-repeat is dropped, so a held key queues a single press.
            if (!e.key.repeat) input.queueKeyDown(name);
        } else {
            input.queueKeyUp(name);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        input.setTouchSupported(true);
        // SDL gives finger positions as fractions from the top-left. On a 720-pixel-high drawable,
        // y 0.25 becomes 540; a dy of 0.1 becomes -72, as a difference needs only the sign turned.
        const glm::vec2 pos{e.tfinger.x * static_cast<float>(drawableSize_.x),
                            (1.0f - e.tfinger.y) * static_cast<float>(drawableSize_.y)};
        const glm::vec2 delta{e.tfinger.dx * static_cast<float>(drawableSize_.x),
                              -e.tfinger.dy * static_cast<float>(drawableSize_.y)};
        const int id = fingerIndex(e.tfinger.fingerId);
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const engine::Touch& t) { return t.fingerId == id; });
        if (it == touches_.end()) {
            touches_.push_back({id, engine::TouchPhase::Began, pos, {0.0f, 0.0f}});
            it = touches_.end() - 1;
        }
        if (e.type == SDL_FINGERMOTION) {
            // A finger that began this frame stays "began" until the engine has seen it.
            if (it->phase != engine::TouchPhase::Began) it->phase = engine::TouchPhase::Moved;
            // Several motions in one frame add up, while the position below keeps just the latest.
            it->deltaPosition += delta;
        } else if (e.type == SDL_FINGERUP) {
            it->phase = engine::TouchPhase::Ended;
            // The id is released at once, but the touch stays listed as ended until EndEvents has
            // delivered it.
            fingers_.erase(e.tfinger.fingerId);
        }
        it->position = pos;
        touchesChanged_ = true;
        break;
    }
    default: break;
    }
}

void InputMapper::EndEvents(engine::Input& input) {
    if (!touchesChanged_) return;  // the engine keeps standing fingers as stationary itself
    // Queued before the list is pruned, so that the engine receives the ended phase.
    input.queueTouches(touches_);
    touchesChanged_ = false;
    // Next frame: ended fingers are gone, the others stand still until they move.
    std::vector<engine::Touch> kept;
    for (engine::Touch t : touches_) {
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        t.phase = engine::TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        kept.push_back(t);
    }
    touches_ = std::move(kept);
}

std::array<bool, 3> InputMapper::TakeUiButtons() {
    std::array<bool, 3> out{};
    // ImGui indexes buttons 0 left, 1 right, 2 middle, as the engine does.
    for (std::size_t i = 0; i < 3; ++i) out[i] = uiHeld_[i] || uiPressed_[i];
    // Only the latch is cleared; a button still held keeps reading as down on later calls.
    uiPressed_ = {};
    return out;
}

}  // namespace c3d::desktop
