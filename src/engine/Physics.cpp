/*
 * Casts rays against box colliders. Raycast filters the scene's colliders, asks IntersectBox for
 * each distance and keeps the nearest; the ray's direction must be of unit length, since that
 * distance is fed back into ray.at to get the hit point.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine::Physics {

std::optional<float> IntersectBox(const Ray& ray, const BoxCollider& box) {
    // Slab test in the box's local space; the distance is measured back in world space.
    const glm::mat4 toWorld = box.transform().localToWorld();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // With w = 0 the direction ignores translation, and it is deliberately not renormalized.
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 lo = box.center - box.size * 0.5f;
    const glm::vec3 hi = box.center + box.size * 0.5f;
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it starts
        // between them; this also avoids dividing by zero.
        if (std::abs(d[axis]) < 1e-9f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        // Orders entry before exit. For z from -1 to 1, origin 5 and direction -1, t1 = 6 and t2 =
        // 4 become 4 and 6.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    const glm::vec3 worldHit = glm::vec3(toWorld * glm::vec4(o + d * tMin, 1.0f));
    return glm::length(worldHit - ray.origin);
}

std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray, float maxDistance, LayerMask mask) {
    std::optional<RaycastHit> best;
    for (BoxCollider* box : scene.FindObjectsOfType<BoxCollider>()) {
        if (!box->isActiveAndEnabled()) continue;
        if ((mask & layerBit(box->gameObject().layer())) == 0) continue;
        const auto t = IntersectBox(ray, *box);
        if (!t || *t > maxDistance) continue;
        // On equal distances the collider found first stays.
        if (!best || *t < best->distance)
            best = RaycastHit{&box->gameObject(), box, ray.at(*t), *t};
    }
    return best;
}

}  // namespace engine::Physics
