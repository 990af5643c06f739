#pragma once
// Small numeric helpers shared by the game. Rounding follows the rule used everywhere a float
// becomes a whole number: to the nearest integer, a tie going to the even one (2.5 -> 2).
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

[[nodiscard]] inline int RoundToInt(float value) {
    // nearbyint honours the current rounding mode, which is round-half-to-even by default;
    // std::round would send ties away from zero.
    return static_cast<int>(std::nearbyint(value));
}

[[nodiscard]] inline int RoundToInt(double value) { return static_cast<int>(std::nearbyint(value)); }

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
    [[nodiscard]] glm::vec3 at(float t) const { return origin + direction * t; }
};

}  // namespace engine
