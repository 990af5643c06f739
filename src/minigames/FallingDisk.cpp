/*
 * Takes the placed position as the resting place, lifts the disk to startHeight and lets it fall
 * back frame by frame until it settles.
 */
#include "minigames/FallingDisk.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace c3d::minigames {

void FallingDisk::awake() {
    rest_ = transform().position();
    glm::vec3 top = rest_;
    top.y = std::max(startHeight, rest_.y);
    transform().setPosition(top);
    settled_ = top.y == rest_.y;
}

void FallingDisk::update() {
    if (settled_) return;
    const float dt = engine().time().deltaTime;
    speed_ += gravity * dt;
    glm::vec3 p = transform().position();
    p.y -= speed_ * dt;
    if (p.y <= rest_.y) {
        p.y = rest_.y;
        // Landing at 20 gives -4.4, which is upwards; the second landing, or one at 3 or slower,
        // settles.
        if (!bounced_ && speed_ > 3.0f) {
            speed_ = -speed_ * bounce;  // a little hop back up
            bounced_ = true;
        } else {
            settled_ = true;
        }
    }
    transform().setPosition(p);
}

}  // namespace c3d::minigames
