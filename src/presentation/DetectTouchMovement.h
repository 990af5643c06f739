#pragma once
// Slides the camera over the board and zooms by its field of view. On a touch screen one finger
// pans and two fingers pinch; with a mouse, dragging with the primary button pans and the wheel
// zooms. Sits on the object of a play scene's main camera and works each frame.
//
// Pan: pointer travel across the whole screen width (or height) moves the camera PanSpeed world
// units, opposite to the pointer along the ground, so the board follows the finger from either
// side of it. The camera's height and its direction never change. The point of the board under
// the middle of the screen (where the camera's view axis meets the board's plane) is kept inside
// BoundsX × BoundsZ, the squares' centres: whatever the pan and zoom, the middle of the screen
// shows the board.
//
// Zoom: the field of view changes by ZoomSpeedTouch degrees per pixel of change of the fingers'
// distance, or ZoomSpeedMouse degrees per unit of wheel scroll; spreading the fingers or
// scrolling up zooms in. It stays within ZoomBounds.
//
// While a camera flight of the scene plays (the camera's Animator), pans and zooms are dropped
// and the flight starts from the scene's own view: the flight owns the camera. ResetView (the
// Home key, the scene's "Reset view" button) puts back the position and field of view that the
// first pan or zoom since the scene's last own move started from.
//
// A press that moves less than Input::kTapSlop pixels pans by that little and is still a tap
// (the board's controllers act on Input::GetTap); anything longer is a pan only.
#include <array>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
}

namespace c3d {

class DetectTouchMovement final : public engine::Component {
public:
    static constexpr float PanSpeed = 20.0f;        // world units per screen width or height
    static constexpr float ZoomSpeedTouch = 0.1f;   // degrees per pixel of finger distance
    static constexpr float ZoomSpeedMouse = 0.5f;   // degrees per unit of wheel scroll
    // Where the middle of the screen may look on the board: from the centre of column 0 to that
    // of column 7, and the same for the rows.
    static constexpr std::array<float, 2> BoundsX{0.0f, 7.0f};
    static constexpr std::array<float, 2> BoundsZ{0.0f, 7.0f};
    static constexpr std::array<float, 2> ZoomBounds{10.0f, 85.0f};  // field of view, degrees

    engine::Camera* cam = nullptr;            // the camera on this object, taken at creation
    glm::vec3 lastPanPosition{0.0f};          // pixels, z = 0: the start or last step of a pan
    static constexpr int kNoFinger = -1;      // finger ids are 0 and up
    int panFingerId = 0;                      // the finger that started the one-finger pan
    bool wasZoomingLastFrame = false;         // two fingers were down in the previous frame
    std::array<glm::vec2, 2> lastZoomPositions{};  // the two fingers in the previous frame

    void HandleTouch();
    void HandleMouse();
    // Moves the camera for a pointer now at newPanPosition (pixels, z = 0).
    void PanCamera(const glm::vec3& newPanPosition);
    // Field of view − offset × speed, within ZoomBounds; an offset of 0 changes nothing.
    void ZoomCamera(float offset, float speed);

    // Back to the view the first pan or zoom started from; nothing when the view is the scene's.
    void ResetView();
    // The view was panned or zoomed and not yet put back.
    [[nodiscard]] bool viewMoved() const;

protected:
    void awake() override;
    void update() override;

private:
    [[nodiscard]] bool flying() const;
    void beforeMove();
    void beforeZoom();
    // The camera position nearest to `position` whose view axis meets the board inside bounds.
    [[nodiscard]] glm::vec3 Bounded(const glm::vec3& position) const;

    // The view the player's pans and zooms started from, and where they last left it: when
    // something else moved the camera since, that is the scene's view now.
    std::optional<glm::vec3> homePosition_;
    glm::vec3 leftPosition_{0.0f};
    std::optional<float> homeFov_;
    float leftFov_ = 0.0f;
    bool wasFlying_ = false;
};

}  // namespace c3d
