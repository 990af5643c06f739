#include "presentation/DetectTouchMovement.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace c3d {

namespace {
// A direction laid flat on the board's plane, or zero when it points straight up or down.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : glm::vec3(0.0f);
}
}  // namespace

void DetectTouchMovement::awake() { cam = gameObject().GetComponent<engine::Camera>(); }

void DetectTouchMovement::update() {
    if (!cam) return;
    const engine::Input& input = engine().input();
    const bool fly = flying();
    if (fly && !wasFlying_) ResetView();  // the flight starts from the scene's view
    wasFlying_ = fly;
    // Fingers pan and pinch while they are on the screen, the mouse otherwise: a desktop with a
    // touch screen has both, and the pointer that touch screens also emulate is left alone
    // while a finger is down.
    if (input.touchSupported()) HandleTouch();
    if (input.touchCount() == 0) HandleMouse();
    if (input.GetKeyDown("home")) ResetView();
}

void DetectTouchMovement::HandleTouch() {
    const engine::Input& input = engine().input();
    const auto& touches = input.touches();
    if (touches.size() == 2) {
        const glm::vec2 p0 = touches[0].position;
        const glm::vec2 p1 = touches[1].position;
        // A finger that has just come down starts a new pair: it is measured from next frame on,
        // never against the distance of fingers that lifted a frame ago.
        const bool newPair = touches[0].phase == engine::TouchPhase::Began || touches[1].phase == engine::TouchPhase::Began;
        if (wasZoomingLastFrame && !newPair)
            ZoomCamera(glm::distance(p0, p1) - glm::distance(lastZoomPositions[0], lastZoomPositions[1]),
                       ZoomSpeedTouch);
        else
            wasZoomingLastFrame = true;  // the first frame of two fingers only records them
        lastZoomPositions = {p0, p1};
        return;
    }
    wasZoomingLastFrame = false;
    if (touches.size() != 1) return;
    const engine::Touch& t = touches[0];
    if (t.phase == engine::TouchPhase::Began) {
        lastPanPosition = glm::vec3(t.position, 0.0f);
        // A finger that lands on a widget works the widget, not the camera.
        const engine::Screen& screen = engine().screen();
        const bool onWidget = engine().ui().HitTest(scene(), t.position, {screen.width, screen.height}) != nullptr;
        panFingerId = onWidget ? kNoFinger : t.fingerId;
    } else if (t.fingerId == panFingerId && t.phase == engine::TouchPhase::Moved) {
        PanCamera(glm::vec3(t.position, 0.0f));
    }
}

void DetectTouchMovement::HandleMouse() {
    const engine::Input& input = engine().input();
    if (input.GetMouseButtonDown(0)) lastPanPosition = glm::vec3(input.mousePosition(), 0.0f);
    else if (input.GetMouseButton(0)) PanCamera(glm::vec3(input.mousePosition(), 0.0f));
    ZoomCamera(input.mouseScrollDelta().y, ZoomSpeedMouse);
}

void DetectTouchMovement::PanCamera(const glm::vec3& newPanPosition) {
    const glm::vec3 d = lastPanPosition - newPanPosition;
    lastPanPosition = newPanPosition;
    if (!cam || flying() || (d.x == 0.0f && d.y == 0.0f)) return;
    const glm::vec2 share = cam->ScreenToViewportPoint({d.x, d.y});
    engine::Transform& t = transform();
    // The view mirrors the camera's x axis (engine/Camera.h): the screen's right is the
    // camera object's -x. The screen's up, laid on the board, is the way the camera faces.
    const glm::vec3 screenRight = Flat(-t.right());
    glm::vec3 screenUp = Flat(t.up());
    if (screenUp == glm::vec3(0.0f)) screenUp = Flat(t.forward());
    beforeMove();
    const glm::vec3 moved = t.position() + (screenRight * share.x + screenUp * share.y) * PanSpeed;
    t.setPosition(Bounded(moved));
    leftPosition_ = t.position();
}

void DetectTouchMovement::ZoomCamera(float offset, float speed) {
    if (offset == 0.0f || !cam || flying()) return;
    beforeZoom();
    cam->fieldOfView = std::clamp(cam->fieldOfView - offset * speed, ZoomBounds[0], ZoomBounds[1]);
    leftFov_ = cam->fieldOfView;
}

glm::vec3 DetectTouchMovement::Bounded(const glm::vec3& position) const {
    const glm::vec3 f = transform().forward();
    if (f.y >= -1e-4f || position.y <= 0.0f) {
        // A camera that does not look down at the board: keep the point below it over the board.
        return {std::clamp(position.x, BoundsX[0], BoundsX[1]), position.y,
                std::clamp(position.z, BoundsZ[0], BoundsZ[1])};
    }
    const glm::vec3 aim = position + f * (-position.y / f.y);
    const glm::vec3 kept{std::clamp(aim.x, BoundsX[0], BoundsX[1]), 0.0f, std::clamp(aim.z, BoundsZ[0], BoundsZ[1])};
    return position + glm::vec3(kept.x - aim.x, 0.0f, kept.z - aim.z);
}

void DetectTouchMovement::beforeMove() {
    const glm::vec3 here = transform().position();
    if (!homePosition_ || here != leftPosition_) homePosition_ = here;
}

void DetectTouchMovement::beforeZoom() {
    if (!homeFov_ || cam->fieldOfView != leftFov_) homeFov_ = cam->fieldOfView;
}

bool DetectTouchMovement::viewMoved() const {
    if (!cam) return false;
    const bool moved = homePosition_ && transform().position() == leftPosition_ && leftPosition_ != *homePosition_;
    const bool zoomed = homeFov_ && cam->fieldOfView == leftFov_ && leftFov_ != *homeFov_;
    return moved || zoomed;
}

void DetectTouchMovement::ResetView() {
    if (!cam) return;
    if (homePosition_ && transform().position() == leftPosition_) transform().setPosition(*homePosition_);
    if (homeFov_ && cam->fieldOfView == leftFov_) cam->fieldOfView = *homeFov_;
    homePosition_.reset();
    homeFov_.reset();
}

bool DetectTouchMovement::flying() const {
    const auto* animator = gameObject().GetComponent<engine::Animator>();
    return animator && animator->isActiveAndEnabled() && animator->isPlaying();
}

}  // namespace c3d
