/*
 * Turns a time into a pose by blending linearly between the two keys around it; times outside the
 * keys give the first or last key.
 */
#include "engine/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

TransformKey AnimationClip::Sample(float t) const {
    if (keys.empty()) return {};
    if (loop && length > 0.0f) t = std::fmod(std::max(t, 0.0f), length);
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // The returns above leave t strictly between the first and last key times, so next is never
    // begin or end and next - 1 is valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const TransformKey& k) { return v < k.time; });
    const TransformKey& b = *next;
    const TransformKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    TransformKey out;
    out.time = t;
    out.position = glm::mix(a.position, b.position, u);
    out.euler = glm::mix(a.euler, b.euler, u);
    out.scale = glm::mix(a.scale, b.scale, u);
    return out;
}

}  // namespace engine
