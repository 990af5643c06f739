#pragma once
// A two-finger gesture handler: twisting two fingers turns the object about its own z axis,
// pinching moves it along the world z axis (one world unit per pixel of change in the fingers'
// distance, towards +z when they spread). Runs late in the frame, after all per-frame work.
//
// The measurement is class-wide: every call of Calculate rewrites the four values below, which
// all objects carrying the behaviour share (as the last frame's gesture, not per object).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Input;
}

namespace c3d {

class rotationplease final : public engine::Component {
public:
    static constexpr float pinchTurnRatio = 1.5707964f;  // π/2 as a 32-bit float
    static constexpr float minTurnAngle = 0.0f;
    static constexpr float pinchRatio = 1.0f;
    static constexpr float minPinchDistance = 0.0f;
    static constexpr float panRatio = 1.0f;        // kept with its partner; nothing pans here
    static constexpr float minPanDistance = 0.0f;

    // This frame's twist in degrees × pinchTurnRatio, or 0.
    static inline float turnAngleDelta = 0.0f;
    // The direction of the line from the first finger to the second, in degrees, or 0.
    static inline float turnAngle = 0.0f;
    // This frame's change of the distance between the fingers, in pixels, or 0.
    static inline float pinchDistanceDelta = 0.0f;
    // The distance between the fingers, in pixels, or 0.
    static inline float pinchDistance = 0.0f;

    // Measures the two-finger gesture of this frame: all four values are 0 unless exactly two
    // fingers are down and at least one of them moved.
    static void Calculate(const engine::Input& input);
    // The counterclockwise direction of pos2 − pos1 from the x axis, 0 ≤ result < 360 degrees.
    [[nodiscard]] static float Angle(glm::vec2 pos1, glm::vec2 pos2);

protected:
    void lateUpdate() override;
};

}  // namespace c3d
