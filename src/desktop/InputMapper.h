#pragma once
// Turns SDL events into the engine's input model: the pointer in drawable pixels with the
// origin at the bottom-left, buttons (0 left, 1 right, 2 middle), the wheel, lower-case key
// names ("escape", "a", "left shift") and touches with small finger ids and phases.
// It also keeps the pointer state ImGui is fed with (window points, top-left origin), so that
// ImGui and the engine always agree where the pointer is.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Input.h"

union SDL_Event;

namespace c3d::desktop {

// "Left Shift" -> "left shift"; SDL's key names lower-cased.
[[nodiscard]] std::string EngineKeyName(const char* sdlKeyName);

class InputMapper {
public:
    // windowSize in points, drawableSize in pixels; refreshed by the caller when they change.
    void setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // Feeds one event into the engine's queue. keysToEngine false keeps typing in a text field
    // away from the game's keys (the back key still goes through).
    void Handle(const SDL_Event& event, engine::Input& input, bool keysToEngine = true);
    // Called once per frame after the events: hands this frame's touch list to the engine.
    void EndEvents(engine::Input& input);

    // --- ImGui's view of the pointer (window points, top-left origin) -----------------------
    [[nodiscard]] glm::vec2 uiPointer() const { return uiPointer_; }
    // Held now, or pressed since the last call of TakeUiButtons (a press and release between two
    // frames still reads as one frame down).
    [[nodiscard]] std::array<bool, 3> TakeUiButtons();

private:
    [[nodiscard]] glm::vec2 toEngine(float windowX, float windowY) const;
    int fingerIndex(std::int64_t sdlFinger);

    glm::vec2 scale_{1.0f};
    glm::ivec2 windowSize_{1280, 720};
    glm::ivec2 drawableSize_{1280, 720};
    glm::vec2 uiPointer_{-1.0f};
    std::array<bool, 3> uiHeld_{};
    std::array<bool, 3> uiPressed_{};
    std::map<std::int64_t, int> fingers_;  // SDL finger -> engine finger id
    std::vector<engine::Touch> touches_;
    bool touchesChanged_ = false;
};

}  // namespace c3d::desktop
