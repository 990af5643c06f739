/*
 * Converts between world points, screen pixels and rays for one camera. Drawing positions and
 * picks use the same view and projection matrices, so a ray through a pixel meets the points that
 * project onto it. The aspect ratio is read from the engine's screen on each call, so a resize
 * needs no cached state refreshed.
 */
#include "engine/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageEffect.h"

namespace engine {

float Camera::aspect() const {
    const auto& s = engine().screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

glm::vec2 Camera::ScreenToViewportPoint(glm::vec2 screen) const {
    const auto& s = engine().screen();
    return {screen.x / static_cast<float>(std::max(1, s.width)),
            screen.y / static_cast<float>(std::max(1, s.height))};
}

glm::mat4 Camera::viewMatrix() const {
    // Applied after the world-to-camera transform, so it flips the camera's own x axis, not the
    // world's.
    const glm::mat4 mirrorX = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    return mirrorX * glm::inverse(transform().localToWorld());
}

namespace {
// How much taller the view must be than fieldOfView gives, to keep fitAspect's width.
float widening(float fitAspect, float aspect) {
    // With fitAspect 1.25, an aspect of 0.5 gives 2.5, while 1.25 or wider gives exactly 1.
    return fitAspect > 0.0f && aspect > 0.0f && aspect < fitAspect ? fitAspect / aspect : 1.0f;
}
}  // namespace

float Camera::effectiveFieldOfView() const {
    const float k = widening(fitAspect, aspect());
    if (k == 1.0f) return fieldOfView;
    // View height grows with the tangent of the half angle, not with the angle, so k scales the
    // tangent. For 60 degrees and k = 2, tan 30 = 0.577 doubles to 1.155, which gives about 98
    // degrees, not 120.
    const float half = std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * k);
    return glm::degrees(2.0f * half);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize * widening(fitAspect, aspect());
        const float w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(effectiveFieldOfView()), aspect(), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec2 v = ScreenToViewportPoint(screen);
    const glm::vec2 ndc = v * 2.0f - 1.0f;
    const glm::mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // A perspective inverse leaves w different from 1, so both points need this divide before
    // their difference is a world direction. The ray starts on the near plane, which also suits an
    // orthographic view.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint));
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const auto& s = engine().screen();
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(s.width),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(s.height),
            glm::length(world - transform().position())};
}

void Camera::RunImageEffects(ImageEffectContext& context) {
    for (Component* c : gameObject().GetComponents<Component>()) {
        if (c == this || !c->isActiveAndEnabled()) continue;
        ImageEffectContext::invoke(*c, context);
    }
}

}  // namespace engine
