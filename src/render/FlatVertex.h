#pragma once
// The vertex of unlit geometry built on the CPU each frame (line ribbons, particles).
#include <glm/glm.hpp>

namespace c3d::render {

struct FlatVertex {
    glm::vec3 position;
    glm::vec4 color;
};

}  // namespace c3d::render
