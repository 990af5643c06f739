#pragma once
// Pointer, wheel, key and touch input as the game reads it in a frame. A port (the desktop window
// or the headless script) queues events at any time; Engine::Frame latches them at the start of
// the frame, so "went down this frame" flags hold for exactly one frame, also inside physics
// steps and timed sequences of that frame.
//
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

// Key names are lower-case ("a", "d", "escape", "space", "left shift"...). The back key of a
// phone is the escape key, key code 27.
inline constexpr int kKeyCodeEscape = 27;

class Input {
public:
    static constexpr int kButtons = 3;

    // --- read by game code --------------------------------------------------------------
    [[nodiscard]] glm::vec2 mousePosition() const { return pointer_; }
    [[nodiscard]] bool GetMouseButtonDown(int button) const { return valid(button) && down_[idx(button)]; }
    [[nodiscard]] bool GetMouseButton(int button) const { return valid(button) && held_[idx(button)]; }
    [[nodiscard]] bool GetMouseButtonUp(int button) const { return valid(button) && up_[idx(button)]; }
    [[nodiscard]] glm::vec2 mouseScrollDelta() const { return wheel_; }
    [[nodiscard]] bool GetKeyDown(std::string_view name) const { return keysDown_.count(std::string(name)) > 0; }
    [[nodiscard]] bool GetKey(std::string_view name) const { return keysHeld_.count(std::string(name)) > 0; }
    [[nodiscard]] bool GetKeyUp(std::string_view name) const { return keysUp_.count(std::string(name)) > 0; }
    [[nodiscard]] bool GetKeyDown(int keyCode) const;  // 27: the back key
    [[nodiscard]] bool anyKeyDown() const { return !keysDown_.empty(); }  // some key went down this frame
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] bool touchSupported() const { return touchSupported_; }
    // "Mouse X" / "Mouse Y": pointer movement this frame in pixels scaled by 0.1 (as a platform
    // axis would report it); "Mouse ScrollWheel": the wheel's vertical movement.
    [[nodiscard]] float GetAxis(std::string_view axis) const;
    // True when a pointer press of this frame (any button) landed on a user-interface widget:
    // the press went to the widget and is not reported as a button going down.
    [[nodiscard]] bool pointerOverUi() const { return overUi_; }

    // A press that stays within this many pixels of where it went down is a tap; one that goes
    // further is a drag (it pans the camera and selects nothing).
    static constexpr float kTapSlop = 8.0f;
    // True in the frame the primary button comes up after a press on the scene (not on a
    // widget) that never moved kTapSlop pixels from where it went down and never had a second
    // finger on the screen. A press and release within one frame is a tap in that frame.
    [[nodiscard]] bool GetTap() const { return tap_; }
    // True while the primary button is held and its press has become a drag.
    [[nodiscard]] bool pressIsDrag() const { return pressOpen_ && pressIsDrag_; }

    // --- fed by a port (any time between frames) -----------------------------------------
    void queuePointerPosition(glm::vec2 position) { next_.pointer = position; next_.pointerSet = true; }
    void queueButtonDown(int button);
    void queueButtonUp(int button);
    void queueWheel(glm::vec2 delta) { next_.wheel += delta; }
    void queueKeyDown(std::string_view name);
    void queueKeyUp(std::string_view name);
    void queueTouches(std::vector<Touch> touches) { next_.touches = std::move(touches); next_.touchesSet = true; }
    void setTouchSupported(bool value) { touchSupported_ = value; }

    // --- used by the engine -------------------------------------------------------------------
    void beginFrame();
    // The UI took this frame's press of `button`: until its release the scene sees it neither
    // go down nor held, and pointerOverUi() is true for this frame.
    void consumePressForUi(int button);
    // The UI took this frame's press of the key (a focused button pressed with Enter): the game
    // does not see it go down.
    void consumeKeyForUi(std::string_view name) { keysDown_.erase(std::string(name)); }

private:
    struct Pending {
        glm::vec2 pointer{0.0f};
        bool pointerSet = false;
        std::array<bool, kButtons> down{};
        std::array<bool, kButtons> up{};
        glm::vec2 wheel{0.0f};
        std::vector<std::string> keysDown;
        std::vector<std::string> keysUp;
        std::vector<Touch> touches;
        bool touchesSet = false;
    };
    static bool valid(int button) { return button >= 0 && button < kButtons; }
    static std::size_t idx(int button) { return static_cast<std::size_t>(button); }
    void classifyPress();

    Pending next_;
    glm::vec2 pointer_{0.0f};
    glm::vec2 pointerDelta_{0.0f};
    std::array<bool, kButtons> down_{};
    std::array<bool, kButtons> held_{};
    std::array<bool, kButtons> up_{};
    glm::vec2 wheel_{0.0f};
    std::set<std::string> keysDown_;
    std::set<std::string> keysHeld_;
    std::set<std::string> keysUp_;
    std::vector<Touch> touches_;
    bool touchSupported_ = false;
    bool overUi_ = false;
    // The primary button's press on the scene, from its frame down to its release.
    bool pressOpen_ = false;
    bool pressIsDrag_ = false;
    glm::vec2 pressStart_{0.0f};
    bool tap_ = false;
};

}  // namespace engine
