#pragma once
// Stretches a line drawing between two scene objects, on request only: the line does not
// follow the objects by itself.
#include "engine/Component.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace c3d {

class LineRendering final : public engine::Cloneable<LineRendering> {
public:
    engine::GameObject* objectOne = nullptr;  // set in the scene: the line's first end
    engine::GameObject* objectTwo = nullptr;  // set in the scene: the line's second end
    engine::LineRenderer* lineRenderer = nullptr;  // set in the scene: at least two points

    // Point 0 = objectOne's world position, point 1 = objectTwo's. Ends that are not set leave
    // their point as it is.
    void linereder();
};

}  // namespace c3d
