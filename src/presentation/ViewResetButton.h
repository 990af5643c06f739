#pragma once
// Shows the "Reset view" button while the player has panned or zoomed the camera, so the way
// back is on the screen exactly when there is somewhere to go back from.
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace c3d {

class DetectTouchMovement;

class ViewResetButton final : public engine::Component {
public:
    DetectTouchMovement* view = nullptr;    // set by the scene
    engine::GameObject* button = nullptr;   // set by the scene; its click calls view->ResetView()

protected:
    void lateUpdate() override;
};

}  // namespace c3d
