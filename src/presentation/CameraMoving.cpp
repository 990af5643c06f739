/*
 * Checks only the sign of the scroll, so a delta of 3 still takes 60 degrees to 59.
 */
#include "presentation/CameraMoving.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace c3d {

void CameraMoving::update() {
    if (engine().input().mouseScrollDelta().y <= 0.0f) return;
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) camera->fieldOfView -= 1.0f;
}

}  // namespace c3d
