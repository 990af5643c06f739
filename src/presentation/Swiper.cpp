#include "presentation/Swiper.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace c3d {

void Swiper::onPointerDrag(const engine::PointerEvent&) {
    const engine::Input& input = engine().input();
    // Two fingers are a twist or a pinch (rotationplease), not a drag of the pointer that a
    // touch screen emulates from the first of them.
    if (input.touchCount() >= 2) return;
    const float h = input.GetAxis("Mouse X");
    const float v = input.GetAxis("Mouse Y");
    engine::Transform& t = transform();
    // World axes: the turn comes before the object's own rotation.
    glm::quat r = glm::angleAxis(glm::radians(-h * rotSpeed), glm::vec3(0.0f, 1.0f, 0.0f)) * t.rotation();
    r = glm::angleAxis(glm::radians(v * rotSpeed), glm::vec3(1.0f, 0.0f, 0.0f)) * r;
    t.setRotation(r);
}

}  // namespace c3d
