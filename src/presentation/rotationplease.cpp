#include "presentation/rotationplease.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Transform.h"

namespace c3d {

namespace {
// The signed shortest turn from `from` to `to`, in degrees, above -180 up to 180.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}
}  // namespace

float rotationplease::Angle(glm::vec2 pos1, glm::vec2 pos2) {
    // The unsigned angle to (1, 0), from 360 down when v points below the x axis: atan2 in
    // double gives that angle without the rounding an arc cosine has near 0 and 180 degrees.
    const double x = static_cast<double>(pos2.x) - static_cast<double>(pos1.x);
    const double y = static_cast<double>(pos2.y) - static_cast<double>(pos1.y);
    if (x == 0.0 && y == 0.0) return 0.0f;
    double degrees = std::atan2(y, x) * (180.0 / 3.14159265358979323846);
    if (y < 0.0) degrees += 360.0;
    const float result = static_cast<float>(degrees);
    return result >= 360.0f ? 0.0f : result;  // a hair below the x axis rounds to a full turn
}

void rotationplease::Calculate(const engine::Input& input) {
    pinchDistanceDelta = 0.0f;
    pinchDistance = 0.0f;
    turnAngleDelta = 0.0f;
    turnAngle = 0.0f;
    const auto& touches = input.touches();
    if (touches.size() != 2) return;
    const engine::Touch& t1 = touches[0];
    const engine::Touch& t2 = touches[1];
    if (t1.phase != engine::TouchPhase::Moved && t2.phase != engine::TouchPhase::Moved) return;

    const glm::vec2 p1 = t1.position, p2 = t2.position;
    const glm::vec2 q1 = p1 - t1.deltaPosition, q2 = p2 - t2.deltaPosition;

    pinchDistance = glm::distance(p1, p2);
    pinchDistanceDelta = pinchDistance - glm::distance(q1, q2);
    if (pinchDistanceDelta == 0.0f) {
        pinchDistanceDelta = 0.0f;
        pinchDistance = 0.0f;
    }

    turnAngle = Angle(p1, p2);
    turnAngleDelta = DeltaAngle(Angle(q1, q2), turnAngle);
    if (turnAngleDelta == 0.0f) {
        turnAngle = 0.0f;
    } else {
        turnAngleDelta *= pinchTurnRatio;
    }
}

void rotationplease::lateUpdate() {
    engine::Transform& t = transform();
    const glm::quat rotation = t.rotation();
    Calculate(engine().input());
    const float pinch = pinchDistanceDelta;
    if (turnAngleDelta != 0.0f)
        t.setRotation(rotation * glm::angleAxis(glm::radians(-turnAngleDelta), glm::vec3(0.0f, 0.0f, 1.0f)));
    t.Translate({0.0f, 0.0f, pinch});
}

}  // namespace c3d
