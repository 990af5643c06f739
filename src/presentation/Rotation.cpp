/*
 * Turns objects by speed times frame time, so the pace does not depend on frame rate: at 60, a
 * 0.05 s frame adds 3 degrees.
 */
#include "presentation/Rotation.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace c3d {

namespace {
void TurnAboutOwnAxis(engine::Transform& t, float degrees, const glm::vec3& axis) {
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // parent's.
    t.localRotation = t.localRotation * glm::angleAxis(glm::radians(degrees), axis);
}
}  // namespace

void Rotation::update() {
    TurnAboutOwnAxis(transform(), engine().time().deltaTime * static_cast<float>(speed), {0.0f, 0.0f, 1.0f});
}

void Rotationx::update() {
    TurnAboutOwnAxis(transform(), engine().time().deltaTime * static_cast<float>(speed), {0.0f, 1.0f, 0.0f});
}

}  // namespace c3d
