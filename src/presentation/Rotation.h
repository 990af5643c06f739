#pragma once
// Steady spins for show pieces: Rotation turns its object about the object's own z axis,
// Rotationx about its own y axis, `speed` degrees per second of game time.
#include <cstdint>

#include "engine/Component.h"

namespace c3d {

class Rotation final : public engine::Cloneable<Rotation> {
public:
    std::int32_t speed = 60;  // degrees per second; the scene may set another value

protected:
    void update() override;
};

class Rotationx final : public engine::Cloneable<Rotationx> {
public:
    std::int32_t speed = 60;  // degrees per second; the scene may set another value

protected:
    void update() override;
};

}  // namespace c3d
