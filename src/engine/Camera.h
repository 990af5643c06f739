#pragma once
// A camera on a scene object: looks along the object's forward axis (-Z). The main camera is the
// first active camera on an object tagged "MainCamera" (else the first active camera).
//
// Handedness: the game's world is laid out the way a board is read: looking from White's side
// (towards +z) column 0 is on the left. In a right-handed frame that view would show +x to the
// left, so the view matrix mirrors the camera's x axis. Everything that maps between screen and
// world (drawing, ray picks, WorldToScreenPoint) goes through viewMatrix(), so they agree;
// renderers must not rely on triangle winding (the mirror flips it).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera final : public Cloneable<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees (on screens at least fitAspect wide)
    // Scenes are laid out for landscape screens. On a screen narrower than this width / height
    // (a phone held upright) the camera keeps the width of view such a screen shows and widens
    // the height instead, so the board is not cut off at its sides. 0: no widening.
    float fitAspect = 1.25f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.12f, 0.13f, 0.16f, 1.0f};

    // Screen pixels (origin bottom-left) to viewport units (0..1 across the screen).
    [[nodiscard]] glm::vec2 ScreenToViewportPoint(glm::vec2 screen) const;
    // The ray from the camera through a screen point.
    [[nodiscard]] Ray ScreenPointToRay(glm::vec2 screen) const;
    // Where a world point appears on the screen (pixels, bottom-left origin; z = distance).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    [[nodiscard]] glm::mat4 viewMatrix() const;
    [[nodiscard]] glm::mat4 projectionMatrix() const;
    [[nodiscard]] float aspect() const;
    // The vertical field of view used on this screen (degrees): fieldOfView, widened on narrow
    // screens (see fitAspect).
    [[nodiscard]] float effectiveFieldOfView() const;

    // Runs onRenderImage of every component on this camera's object (called by the renderer).
    void RunImageEffects(class ImageEffectContext& context);
};

}  // namespace engine
