#pragma once
// Dragging the pointer on the object spins it in place: the pointer's horizontal movement turns
// it about the world's vertical axis, the vertical movement about the world's x axis, rotSpeed
// degrees per unit of the input's "Mouse X" / "Mouse Y" axes (a tenth of a pixel each).
// The object needs a collider: the drag is the engine's pointer drag on it. While two or more
// fingers are down the drag is a gesture of theirs, and the object does not spin.
#include "engine/Component.h"

namespace c3d {

class Swiper final : public engine::Component {
public:
    float rotSpeed = 3.0f;

protected:
    void onPointerDrag(const engine::PointerEvent& event) override;
};

}  // namespace c3d
