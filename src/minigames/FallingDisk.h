#pragma once
// A four-in-a-row disk falls into its cell: placed at its cell, it starts above the board when it
// becomes active, falls under gravity and settles with one small bounce. The game only sees the
// cell; the fall is for the eye.
#include "engine/Component.h"
#include "engine/Math.h"

namespace c3d::minigames {

class FallingDisk final : public engine::Cloneable<FallingDisk> {
public:
    float startHeight = 10.2f;  // world y the fall starts from
    float gravity = 40.0f;      // units per second²
    float bounce = 0.22f;       // the share of the landing speed it bounces back with

    [[nodiscard]] bool settled() const { return settled_; }
    [[nodiscard]] glm::vec3 restPosition() const { return rest_; }

protected:
    void awake() override;
    void update() override;

private:
    glm::vec3 rest_{0.0f};
    float speed_ = 0.0f;  // downwards
    bool bounced_ = false;
    bool settled_ = false;
};

}  // namespace c3d::minigames
