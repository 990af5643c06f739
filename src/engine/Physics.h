#pragma once
// Box colliders and ray picks. A pick returns the nearest box hit by the ray within the maximum
// length, among active colliders whose object's layer is in the layer mask.
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class Scene;

class BoxCollider final : public Cloneable<BoxCollider> {
public:
    glm::vec3 center{0.0f};  // in the object's local space
    glm::vec3 size{1.0f};    // in the object's local space (scaled by the transform)
};

struct RaycastHit {
    GameObject* object = nullptr;
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

using LayerMask = unsigned int;
inline constexpr LayerMask kAllLayers = ~0u;
[[nodiscard]] constexpr LayerMask layerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

namespace Physics {
[[nodiscard]] std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                                LayerMask mask = kAllLayers);
// Distance along the ray to the box, or nothing when it misses (exposed for tests).
[[nodiscard]] std::optional<float> IntersectBox(const Ray& ray, const BoxCollider& box);
}  // namespace Physics

}  // namespace engine
