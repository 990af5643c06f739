#pragma once
// A keyframed transform clip: position, rotation (Euler degrees) and scale tracks sampled with
// linear interpolation. A relative clip adds its position and rotation to the pose the object
// had when the clip started (a piece stepping one square from wherever it stands); an absolute
// clip sets the pose (a camera flying to a fixed view).
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct TransformKey {
    float time = 0.0f;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool relative = true;
    bool loop = false;
    bool animatesPosition = true;
    bool animatesRotation = false;
    bool animatesScale = false;
    std::vector<TransformKey> keys;  // sorted by time

    // The track values at time t (clamped to the clip, or wrapped when looping).
    [[nodiscard]] TransformKey Sample(float t) const;
};

}  // namespace engine
